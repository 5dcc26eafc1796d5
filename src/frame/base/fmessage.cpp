// Messages: ids from names and the attribute table.
#include "frame/base/fmessage.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FMessage, 0)

FMessage::FMessage(const FMessage& other) : FShared(other), id_(other.id_)
{
    const CmOrderedArray* items = other.attributes_.items;
    for (int32_t i = 0; items && i < items->getCount(); ++i) {
        const auto* source = static_cast<const FIntIDAttribute*>(items->at(i));
        if (source->isTransient())
            continue;
        auto* copy = static_cast<FIntIDAttribute*>(source->clone());
        if (!attributes_.getItems()->add(copy))
            copy->release();
    }
}

FMessage::~FMessage() = default;

uint32_t FMessage::hashName(const char* name)
{
    uint32_t hash = 0;
    if (!name)
        return hash;
    for (const char* c = name; *c; ++c)
        hash = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c))) + 4u * hash + 5000u;
    return hash;
}

const FIntIDAttribute* FMessage::entry(const char* name, uint16_t kind) const
{
    const FIntIDAttribute* found = attributes_.find(hashName(name));
    return found && found->kind() == kind ? found : nullptr;
}

bool FMessage::setInt(const char* name, int32_t value) { return attributes_.setInt64(hashName(name), value); }

int32_t FMessage::getInt(const char* name) const
{
    const FIntIDAttribute* found = entry(name, FAttributeValue::kInteger);
    return found ? static_cast<int32_t>(static_cast<uint32_t>(found->getInt64())) : 0;
}

bool FMessage::setFloat(const char* name, float value) { return attributes_.setFloat(hashName(name), value); }

float FMessage::getFloat(const char* name) const
{
    const FIntIDAttribute* found = entry(name, FAttributeValue::kFloat);
    return found ? static_cast<float>(found->getFloat()) : 0.0f;
}

bool FMessage::setObject(const char* name, CmObject* object, bool owned)
{
    return attributes_.setObject(hashName(name), object,
                                 owned ? FIntIDAttributeTable::kOwned : FIntIDAttributeTable::kBorrowed);
}

CmObject* FMessage::getObject(const char* name) const
{
    const FIntIDAttribute* found = entry(name, FAttributeValue::kObject);
    return found ? found->getObject() : nullptr;
}

bool FMessage::removeAttribute(const char* name)
{
    const int32_t index = attributes_.indexOf(hashName(name));
    return index >= 0 && attributes_.items->removeAt(index);
}
