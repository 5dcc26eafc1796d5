// Attribute sets: the additional attributes of id-keyed tables as a nested set, and the replacement
// of XML placeholders throughout a tree of sets.
#include "frame/storage/fattributes.h"

#include "collect/cmlinkedlist.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributeplaceholders.h"

namespace {

// The id's four bytes, lowest first, as a name; a zero byte ends it early.
void nameOfID(uint32_t id, char (&name)[5])
{
    for (int i = 0; i < 4; ++i)
        name[i] = static_cast<char>(id >> (8 * i));
    name[4] = 0;
}

uint32_t idOfName(const char* name)
{
    uint32_t id = 0;
    for (int i = 0; i < 4 && name[i]; ++i)
        id |= uint32_t(uint8_t(name[i])) << (8 * i);
    return id;
}

} // namespace

bool FAttributes::setAdditionalAttributes(FIntIDAttributeTable& table)
{
    CmOrderedArray* items = table.getItems();
    FAttributes* nested = nullptr;
    for (int32_t i = 0; i < items->getCount(); ++i) {
        auto* value = static_cast<FIntIDAttribute*>(items->at(i));
        if (value->isTransient())
            continue;
        if (!nested)
            nested = new FAttributes;
        char name[5];
        nameOfID(value->getID(), name);
        switch (value->kind()) {
        case FAttributeValue::kInteger:
            nested->setInt64(name, value->getInt64());
            break;
        case FAttributeValue::kObject:
            nested->setObject(name, value->getObject());
            break;
        case FAttributeValue::kFloat:
            nested->setFloat(name, value->getFloat());
            break;
        case FAttributeValue::kString:
            // Borrowed: the nested set is written out before the table changes.
            nested->table_.setString(name, value->getText(), true);
            break;
        default:
            break;
        }
    }
    if (nested)
        setAttributes(kAdditionalAttributes, nested, true);
    return true;
}

bool FAttributes::getAdditionalAttributes(FIntIDAttributeTable& table)
{
    FAttributes* nested = getAttributes(kAdditionalAttributes);
    if (!nested)
        return false;
    CmArray* items = nested->table_.items;
    for (int32_t i = 0; items && i < items->getCount(); ++i) {
        auto* value = static_cast<FStringIDAttribute*>(items->at(i));
        const uint32_t id = idOfName(value->getName().getText());
        switch (value->kind()) {
        case FAttributeValue::kInteger:
            table.setInt64(id, value->getInt64());
            break;
        case FAttributeValue::kObject: {
            // Taken out: the entry's own ownership no longer applies to it.
            const bool heldReference = value->getFlags() & (FAttributeValue::kShared | FAttributeValue::kOwned);
            CmObject* taken = value->takeObject();
            CmObject* object = resolveXmlReference(taken);
            // The table owns what the entry owned, and a resolved placeholder's object; a
            // borrowed object stays borrowed, so that it is never released by a stranger.
            const bool owned = heldReference || object != taken;
            table.setObject(id, object, owned ? FIntIDAttributeTable::kOwned : FIntIDAttributeTable::kBorrowed);
            if (taken && object != taken && heldReference)
                taken->release(); // the placeholder, replaced by its object
            break;
        }
        case FAttributeValue::kFloat:
            table.setFloat(id, value->getFloat());
            break;
        case FAttributeValue::kString:
            table.setString(id, value->getText(), false);
            break;
        default:
            break;
        }
    }
    setAttributes(kAdditionalAttributes, nullptr);
    return true;
}

bool FAttributes::resolveReferences()
{
    if (!table_.items)
        return true;
    for (int32_t i = 0; i < table_.items->getCount(); ++i) {
        auto* value = static_cast<FAttributeValue*>(table_.items->at(i));
        CmObject* object = value->getObject();
        if (!object)
            continue;
        if (object->isKindOf<FAttributes>()) {
            static_cast<FAttributes*>(object)->resolveReferences();
        } else if (object->isKindOf<CmLinkedList>()) {
            auto* list = static_cast<CmLinkedList*>(object);
            for (int32_t j = 0; j < list->getCount(); ++j) {
                CmObject* element = list->at(j);
                CmObject* resolved = resolveXmlReference(element);
                if (resolved == element)
                    continue;
                // The list releases the placeholder per its mode; a placeholder that stands for
                // nothing leaves its place.
                if (!resolved) {
                    if (list->removeAt(j))
                        --j;
                } else if (list->replaceAt(j, resolved) && list->ownership == CmOwnership::kShared) {
                    resolved->release(); // the list retained it for itself
                }
            }
        } else if (object->isKindOf<FSubList>()) {
            auto* list = static_cast<FSubList*>(object);
            for (int32_t j = 0; j < list->items->getCount(); ++j)
                static_cast<FAttributes*>(list->items->at(j))->resolveReferences();
        } else {
            CmObject* resolved = resolveXmlReference(object);
            if (resolved != object)
                value->setObject(resolved, FAttributeValue::kOwned);
        }
    }
    return true;
}
