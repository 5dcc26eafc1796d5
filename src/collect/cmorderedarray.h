// CmOrderedArray, the pointer array kept sorted by the elements' compare and searched by
// binary search, and its iterator.
#pragma once

#include "collect/cmslotscontainer.h"

// Sorted by compare; a new element goes after every element it compares equal to, so equal
// elements keep their insertion order. Capacity and growth as CmArray. Reference-counted; its
// holder serialises access.
class CmOrderedArray : public CmSlotsContainer {
    OX_CLASS(CmOrderedArray, CmSlotsContainer)
public:
    explicit CmOrderedArray(int32_t capacity = 0, int32_t growBy = 10);
    CmOrderedArray(const CmOrderedArray& other);
    // Fixed (grow step 0) and full from the start: capacity = the other's count.
    explicit CmOrderedArray(const CmContainer& other);
    CmOrderedArray& operator=(const CmOrderedArray& other);
    ~CmOrderedArray() override;

    // Inserts at findInsertIndex; false for null or when the array cannot grow.
    bool add(CmObject* element) override;
    // Removes the first element that isEqual the argument (not only that very object).
    bool remove(const CmObject* element) override;

    // Up to two elements: the first that isEqual the argument; more: the first of the run that
    // compares equal to it (binary search). -1 when none.
    int32_t findIndex(const CmObject* element) const;
    // The slot a new element goes to: after every element it does not compare less than.
    // -1 for null or a full array.
    int32_t findInsertIndex(const CmObject* element) const;
    CmObject* find(const CmObject* element) const override;
    bool contains(const CmObject* element) const override { return findIndex(element) >= 0; }
    CmIterator* createIterator() const override;
};

// Iterator of CmOrderedArray: an index from 0. Owned by whoever asked for it.
class CmOrderedArrayIterator : public CmSlotsIterator {
public:
    using CmSlotsIterator::CmSlotsIterator;
};
