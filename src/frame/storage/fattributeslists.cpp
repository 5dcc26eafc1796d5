// Attribute sets: appending to list members and reading them back by cursor, or by consuming the
// lists read from files, and rewinding.
#include "frame/storage/fattributes.h"

#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributeplaceholders.h"

namespace {

template <class T>
CmObject* make()
{
    return new T;
}

CmObject* makeOwningList()
{
    auto* list = new CmLinkedList;
    list->ownership = CmOwnership::kOwns;
    return list;
}

// Next item by cursor: past the end the cursor returns to 0 and there is no item.
template <class List, class T>
bool readNext(List* list, T* out)
{
    if (!list)
        return false;
    if (list->cursor >= 0 && list->cursor < list->items.getCount()) {
        *out = *list->items.at(list->cursor++);
        return true;
    }
    list->cursor = 0;
    return false;
}

} // namespace

CmObject* FAttributes::listFor(const char* name, const char* className, CmObject* (*makeList)())
{
    if (CmObject* list = entryObjectOfKind(name, className))
        return list;
    CmObject* list = makeList();
    table_.setObject(name, list, FAttributeTable::kOwned);
    // Stored unless the table had no room, in which case it went with the entry.
    return entryObjectOfKind(name, className) == list ? list : nullptr;
}

bool FAttributes::appendInt(const char* name, int64_t value)
{
    auto* list = static_cast<FIntList*>(listFor(name, "FIntList", &make<FIntList>));
    return list && list->items.add(value);
}

bool FAttributes::appendFloat(const char* name, double value)
{
    auto* list = static_cast<FFloatList*>(listFor(name, "FFloatList", &make<FFloatList>));
    return list && list->items.add(value);
}

bool FAttributes::appendString(const char* name, const char* text, bool asObject)
{
    if (asObject) {
        auto* list = static_cast<CmLinkedList*>(listFor(name, "CmLinkedList", &makeOwningList));
        if (!list)
            return false;
        auto* string = new CmString(text ? text : "");
        if (list->add(string))
            return true;
        string->release();
        return false;
    }
    auto* list = static_cast<FStringList*>(listFor(name, "FStringList", &make<FStringList>));
    return list && list->items.add(text);
}

bool FAttributes::appendObject(const char* name, CmObject* object)
{
    auto* list = static_cast<FObjectList*>(listFor(name, "FObjectList", &make<FObjectList>));
    return list && list->items.add(object);
}

bool FAttributes::appendAttributes(const char* name, FAttributes* attributes)
{
    if (!attributes)
        return false;
    auto* list = static_cast<FSubList*>(listFor(name, "FSubList", &make<FSubList>));
    return list && list->items->add(attributes);
}

bool FAttributes::appendObjectState(const char* name, CmObject& object)
{
    auto* state = new FAttributes;
    if (!object.store(*state) || !appendAttributes(name, state)) {
        state->release();
        return false;
    }
    return true;
}

bool FAttributes::getNextInt(const char* name, int64_t* out)
{
    return readNext(static_cast<FIntList*>(entryObjectOfKind(name, "FIntList")), out);
}

bool FAttributes::getNextFloat(const char* name, double* out)
{
    return readNext(static_cast<FFloatList*>(entryObjectOfKind(name, "FFloatList")), out);
}

bool FAttributes::getNextString(const char* name, CmCString& out)
{
    const FAttributePlaceholders* placeholders = FAttributePlaceholders::get();
    const bool xmlReading = placeholders && placeholders->isReading();
    if (!xmlReading) {
        const char* text = nullptr;
        if (auto* list = static_cast<FStringList*>(entryObjectOfKind(name, "FStringList"))) {
            if (!readNext(list, &text))
                return false;
            out = text;
            return true;
        }
    }
    // A list of string objects (read from a file) gives up its first element.
    auto* list = static_cast<CmLinkedList*>(entryObjectOfKind(name, "CmLinkedList"));
    CmObject* first = list ? list->at(0) : nullptr;
    if (!first || !first->isClass<CmString>())
        return false;
    auto* string = static_cast<CmString*>(list->removeFirst());
    out.swap(string->getString());
    string->release();
    return true;
}

CmObject* FAttributes::getNextObject(const char* name, const char* className)
{
    CmObject* result = nullptr;
    bool withReference = false; // the caller then owns a reference to the result
    if (auto* list = static_cast<CmLinkedList*>(entryObjectOfKind(name, "CmLinkedList"))) {
        result = list->removeFirst();
        withReference = true;
    } else if (auto* list = static_cast<FObjectList*>(entryObjectOfKind(name, "FObjectList"))) {
        readNext(list, &result);
    }
    if (isXmlPlaceholder(result)) {
        CmObject* resolved = resolveXmlReference(result, className);
        if (withReference)
            result->release();
        result = resolved;
        withReference = true;
    }
    if (result && className && !result->isKindOf(className)) {
        if (withReference)
            result->release();
        return nullptr;
    }
    return result;
}

FAttributes* FAttributes::getNextAttributes(const char* name)
{
    auto* list = static_cast<FSubList*>(entryObjectOfKind(name, "FSubList"));
    if (!list)
        return nullptr;
    CmObject* next = list->items->at(list->cursor);
    if (!next || list->cursor < 0) {
        list->cursor = 0;
        return nullptr;
    }
    ++list->cursor;
    next->retain();
    return static_cast<FAttributes*>(next);
}

bool FAttributes::getNextObjectState(const char* name, CmObject& object)
{
    FAttributes* state = getNextAttributes(name);
    if (!state)
        return false;
    const bool restored = object.restore(*state);
    state->release();
    return restored;
}

bool FAttributes::rewindList(const char* name)
{
    const FAttributeValue* value = entry(name);
    return value && rewindAttributeList(value->getObject());
}

void FAttributes::rewindAllLists()
{
    if (!table_.items)
        return;
    for (int32_t i = 0; i < table_.items->getCount(); ++i) {
        auto* value = static_cast<FAttributeValue*>(table_.items->at(i));
        CmObject* object = value->getObject();
        if (!object)
            continue;
        if (object->isKindOf<FAttributes>()) {
            static_cast<FAttributes*>(object)->rewindAllLists();
        } else if (object->isKindOf<FSubList>()) {
            auto* list = static_cast<FSubList*>(object);
            list->cursor = 0;
            for (int32_t j = 0; j < list->items->getCount(); ++j)
                static_cast<FAttributes*>(list->items->at(j))->rewindAllLists();
        } else {
            rewindAttributeList(object);
        }
    }
}
