// Object attributes taken with a reference of the caller's own.
#include "frame/storage/ftakeobject.h"

#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fattributevalue.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fxmlplaceholders.h"

namespace {

CmObject* storedObject(FAttributes& attributes, const char* name)
{
    const FAttributeValue* entry = attributes.getTable().find(name);
    return entry ? entry->getObject() : nullptr;
}

} // namespace

CmObject* fTakeObject(FAttributes& attributes, const char* name, const char* className)
{
    CmObject* stored = storedObject(attributes, name);
    CmObject* object = attributes.getObject(name, className);
    // The set lends what it holds itself, except streams and nested sets, which it hands out retained.
    if (object && object == stored && !stored->isKindOf<FMemoryStream>() && !stored->isKindOf<FAttributes>())
        object->retain();
    return object;
}

CmObject* fTakeNextObject(FAttributes& attributes, const char* name, const char* className)
{
    // A list of lent objects gives the one at its cursor without a reference.
    CmObject* lent = nullptr;
    CmObject* list = storedObject(attributes, name);
    if (list && list->isKindOf<FObjectList>()) {
        auto* objects = static_cast<FObjectList*>(list);
        if (objects->cursor >= 0 && objects->cursor < objects->items.getCount())
            lent = *objects->items.at(objects->cursor);
    }
    CmObject* object = attributes.getNextObject(name, className);
    if (object && object == lent)
        object->retain();
    return object;
}

CmObject* fRefuseEnclosing(CmObject* object)
{
    if (!object || !FXmlObject::isBeingMade(object))
        return object;
    object->release();
    return nullptr;
}
