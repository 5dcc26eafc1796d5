// CmOrderedArray, the pointer array kept sorted by the elements' compare and searched by
// binary search, and its iterator.
#pragma once

#include "collect/cmpointerslots.h"

// Sorted by compare; a new element goes after every element it compares equal to, so equal
// elements keep their insertion order. Capacity and growth as CmArray. Reference-counted; its
// holder serialises access.
class CmOrderedArray : public CmContainer {
    OX_CLASS(CmOrderedArray, CmContainer)
public:
    explicit CmOrderedArray(int32_t capacity = 0, int32_t growBy = 10);
    CmOrderedArray(const CmOrderedArray& other);
    // Fixed (grow step 0) and full from the start: capacity = the other's count.
    explicit CmOrderedArray(const CmContainer& other);
    CmOrderedArray& operator=(const CmOrderedArray& other);
    ~CmOrderedArray() override;

    int32_t getCount() const override { return slots_.count; }
    bool isEmpty() const override { return slots_.count == 0; }
    int32_t getGrowBy() const { return slots_.growBy; }

    // Inserts at findInsertIndex; false for null or when the array cannot grow.
    bool add(CmObject* element) override;
    // Removes the first element that isEqual the argument (not only that very object).
    bool remove(const CmObject* element) override;
    bool removeCurrent(CmIterator& iterator) override;
    bool removeAt(int32_t index) override;
    void removeAll() override;
    bool setCapacity(int32_t capacity);

    CmObject* at(int32_t index) const override { return slots_.at(index); }
    // Up to two elements: the first that isEqual the argument; more: the first of the run that
    // compares equal to it (binary search). -1 when none.
    int32_t findIndex(const CmObject* element) const;
    // The slot a new element goes to: after every element it does not compare less than.
    // -1 for null or a full array.
    int32_t findInsertIndex(const CmObject* element) const;
    CmObject* find(const CmObject* element) const override;
    bool contains(const CmObject* element) const override { return findIndex(element) >= 0; }
    int32_t countEqual(const CmObject* element) const override { return slots_.countEqual(element); }
    CmIterator* createIterator() const override;

private:
    CmPointerSlots slots_;
};

// Iterator of CmOrderedArray: an index from 0. Owned by whoever asked for it.
class CmOrderedArrayIterator : public CmSlotsIterator {
public:
    using CmSlotsIterator::CmSlotsIterator;
};
