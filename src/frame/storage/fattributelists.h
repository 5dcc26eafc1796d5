// The list members of attribute sets (integers, doubles, texts, objects and nested sets, each with a
// read cursor) and FBuffer, a byte block in memory it does not own.
#pragma once

#include <cstdint>

#include "collect/cmarray.h"
#include "collect/cmtarray.h"
#include "frame/base/cmobject.h"

// The lists are plain objects (not reference counted): the attribute entry that holds one deletes it
// through release. Used on the thread of the set that holds them. `cursor` is the index that the
// next getNext call of the set reads; the set reads and appends through the public fields.

class FIntList : public CmObject {
    OX_CLASS(FIntList, CmObject)
public:
    FIntList() = default;
    FIntList(const FIntList&) = default;

    CmTArray<int64_t> items;
    int32_t cursor = 0;
};

class FFloatList : public CmObject {
    OX_CLASS(FFloatList, CmObject)
public:
    FFloatList() = default;
    FFloatList(const FFloatList&) = default;

    CmTArray<double> items;
    int32_t cursor = 0;
};

// Borrowed text pointers: the texts must stay alive while the list is used; a clone shares them.
class FStringList : public CmObject {
    OX_CLASS(FStringList, CmObject)
public:
    FStringList() = default;
    FStringList(const FStringList&) = default;

    CmTArray<const char*> items;
    int32_t cursor = 0;
};

// Borrowed object pointers: neither retained nor released.
class FObjectList : public CmObject {
    OX_CLASS(FObjectList, CmObject)
public:
    FObjectList() = default;
    FObjectList(const FObjectList&) = default;

    CmTArray<CmObject*> items;
    int32_t cursor = 0;
};

// Nested attribute sets owned by the list (an owning CmArray); a clone holds clones of the sets.
class FSubList : public CmObject {
    OX_CLASS(FSubList, CmObject)
public:
    FSubList();
    FSubList(const FSubList& other);
    ~FSubList() override;

    CmArray* items; // owned reference
    int32_t cursor = 0;
};

// Caller memory: a pointer and a size, nothing owned or freed.
class FBuffer : public CmObject {
    OX_CLASS(FBuffer, CmObject)
public:
    FBuffer() = default;
    FBuffer(const void* data, int32_t size) : data(data), size(size) {}
    FBuffer(const FBuffer&) = default;

    const void* data = nullptr;
    int32_t size = 0;
};

// Sets the cursor of an attribute list to 0; false for any other object (null included).
bool rewindAttributeList(CmObject* object);
