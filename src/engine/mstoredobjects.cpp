// Taking objects out of attribute sets with a reference of the taker's own.
#include "engine/mstoredobjects.h"

#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"

namespace {

CmObject* storedObject(FAttributes& attributes, const char* name)
{
    FAttributeValue* value = attributes.getTable().find(name);
    return value ? value->getObject() : nullptr;
}

} // namespace

CmObject* mTakeObject(FAttributes& attributes, const char* name, const char* className)
{
    CmObject* stored = storedObject(attributes, name);
    CmObject* object = attributes.getObject(name, className);
    // Sets and streams come retained; a plain stored object is only lent.
    if (object && object == stored && !object->isKindOf("FMemoryStream") && !object->isKindOf("FAttributes"))
        object->retain();
    return object;
}

CmObject* mTakeNextObject(FAttributes& attributes, const char* name, const char* className)
{
    // A list of lent objects: the one at the cursor comes without a reference.
    CmObject* lent = nullptr;
    CmObject* list = storedObject(attributes, name);
    if (list && list->isKindOf("FObjectList")) {
        auto* objects = static_cast<FObjectList*>(list);
        if (objects->cursor >= 0 && objects->cursor < objects->items.getCount())
            lent = *objects->items.at(objects->cursor);
    }
    CmObject* object = attributes.getNextObject(name, className);
    if (object && object == lent)
        object->retain();
    return object;
}
