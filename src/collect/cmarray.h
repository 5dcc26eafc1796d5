// CmArray, the indexable pointer array that grows by a fixed step, and its iterator.
#pragma once

#include "collect/cmslotscontainer.h"

// An array of element pointers; the capacity is the container's size field, getCount the number
// of elements in use. growBy 0 makes it fixed: adding to a full array fails. Reference-counted;
// its holder serialises access.
class CmArray : public CmSlotsContainer {
    OX_CLASS(CmArray, CmSlotsContainer)
public:
    explicit CmArray(int32_t capacity = 0, int32_t growBy = 10);
    CmArray(const CmArray& other);
    // Fixed (grow step 0) and full from the start: capacity = the other's count.
    explicit CmArray(const CmContainer& other);
    CmArray& operator=(const CmArray& other);
    ~CmArray() override;

    bool add(CmObject* element) override;
    // Index 0..count.
    bool insertAt(int32_t index, CmObject* element);
    bool replaceAt(int32_t index, CmObject* element);
    // Removes the first slot holding that very object.
    bool remove(const CmObject* element) override;

    // The array searches ask each element: element->isEqual(argument).
    int32_t findIndex(const CmObject* element) const { return slots_.indexOfEqual(element); }
    int32_t findObject(const CmObject* element) const { return slots_.indexOfObject(element); }
    int32_t indexOfCurrent(CmIterator& iterator) const { return slots_.indexOfObject(iterator.current()); }
    CmObject* find(const CmObject* element) const override;
    bool contains(const CmObject* element) const override { return findIndex(element) >= 0; }
    bool containsObject(const CmObject* element) const override { return findObject(element) >= 0; }

    // Sorts by the elements' compare; equal elements may change places.
    void sort();
    bool swapElements(int32_t first, int32_t second);
    CmIterator* createIterator() const override;

    // The record: the grow step (32-bit), then the container record.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
};

// Iterator of CmArray: an index from 0. Owned by whoever asked for it.
class CmArrayIterator : public CmSlotsIterator {
public:
    using CmSlotsIterator::CmSlotsIterator;
};
