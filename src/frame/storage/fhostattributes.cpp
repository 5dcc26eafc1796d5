// The attribute-list wrapper for plug-ins.
#include "frame/storage/fhostattributes.h"

#include "collect/cmarray.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributevalue.h"
#include "platform/modules/pluginguard.h"

OX_UNREGISTERED_CLASS(FHostAttributes)

FAttributeValue* FHostAttributes::entryOfKind(const char* name, uint16_t kind)
{
    if (!name)
        return nullptr;
    FAttributeValue* entry = attributes_.getTable().find(name);
    return entry && entry->kind() == kind ? entry : nullptr;
}

bool FHostAttributes::setInt(const char* name, int64_t value)
{
    return name && attributes_.setInt64(name, value);
}

bool FHostAttributes::getInt(const char* name, int64_t* value)
{
    FAttributeValue* entry = entryOfKind(name, FAttributeValue::kInteger);
    if (!entry || !value)
        return false;
    *value = entry->getInt64();
    return true;
}

int64_t FHostAttributes::getIntValue(const char* name)
{
    FAttributeValue* entry = entryOfKind(name, FAttributeValue::kInteger);
    return entry ? entry->getInt64() : 0;
}

bool FHostAttributes::setFloat(const char* name, double value)
{
    return name && attributes_.setFloat(name, value);
}

bool FHostAttributes::getFloat(const char* name, double* value)
{
    FAttributeValue* entry = entryOfKind(name, FAttributeValue::kFloat);
    if (!entry || !value)
        return false;
    *value = entry->getFloat();
    return true;
}

double FHostAttributes::getFloatValue(const char* name)
{
    FAttributeValue* entry = entryOfKind(name, FAttributeValue::kFloat);
    return entry ? entry->getFloat() : 0.0;
}

bool FHostAttributes::setString(const char* name, const char* text)
{
    return name && attributes_.setCString(name, text ? text : "");
}

const char* FHostAttributes::getString(const char* name)
{
    FAttributeValue* entry = entryOfKind(name, FAttributeValue::kString);
    return entry ? entry->getText() : nullptr;
}

bool FHostAttributes::contains(const char* name)
{
    return name && attributes_.contains(name);
}

bool FHostAttributes::remove(const char* name)
{
    if (!name)
        return false;
    FAttributeTable& table = attributes_.getTable();
    const int32_t index = table.indexOf(name);
    return index >= 0 && table.items->removeAt(index);
}

bool FHostAttributes::isEmpty()
{
    const CmArray* items = attributes_.getTable().items;
    return !items || items->getCount() == 0;
}

int32_t FHostAttributes::copyTo(CmAttributesInterface* other)
{
    CmArray* items = attributes_.getTable().items;
    if (!other || !items)
        return 0;
    int32_t visited = 0;
    for (int32_t i = 0; i < items->getCount(); ++i, ++visited) {
        auto* entry = static_cast<FStringIDAttribute*>(items->at(i));
        const char* name = entry->getName().getText();
        switch (entry->kind()) {
        case FAttributeValue::kInteger:
            platform::callPlugin(false, [&] { return other->setInt(name, entry->getInt64()); });
            break;
        case FAttributeValue::kFloat:
            platform::callPlugin(false, [&] { return other->setFloat(name, entry->getFloat()); });
            break;
        case FAttributeValue::kString: {
            const char* text = entry->getText();
            platform::callPlugin(false, [&] { return other->setString(name, text ? text : ""); });
            break;
        }
        default:
            break;
        }
    }
    return visited;
}
