// CmPointerSlots, the block of element pointers behind CmArray and CmOrderedArray, and the index
// iterator they share.
#pragma once

#include <cstdint>
#include <memory>

#include "collect/cmcontainer.h"

// A member of its array, never shared. The capacity lives in the array's size field (what
// CmContainer::getCapacity reports), so the slots keep a reference to it. Slots 0..count - 1 hold
// elements, never null; the array applies the ownership rule through its container.
class CmPointerSlots {
public:
    CmPointerSlots(const CmContainer& owner, int32_t& capacityField, int32_t initialCapacity, int32_t step);
    CmPointerSlots(const CmPointerSlots&) = delete;
    CmPointerSlots& operator=(const CmPointerSlots&) = delete;

    // Releases the elements in index order and empties the slots; the capacity stays.
    void releaseAll();
    // n = 0 empties and frees; below the count releases the cut-off elements; false (nothing
    // changed) when the block cannot be allocated.
    bool setCapacity(int32_t n);
    // Room for one more: grows by the step when full; false for a fixed or unallocatable array.
    bool makeRoom();
    // Puts the element at index (0..count), moving the following slots up; room must exist.
    void insert(int32_t index, CmObject* element);
    // Takes the element out of the slot, closing the gap; nothing is released.
    CmObject* take(int32_t index);

    CmObject* at(int32_t index) const { return index >= 0 && index < count ? items[index] : nullptr; }
    int32_t indexOfObject(const CmObject* element) const;
    // First index whose element isEqual the argument (element->isEqual(argument)).
    int32_t indexOfEqual(const CmObject* element) const;
    int32_t countEqual(const CmObject* element) const;

    std::unique_ptr<CmObject*[]> items;
    int32_t count = 0;
    int32_t growBy;   // 0: fixed size
    int32_t& capacity; // the owner's size field

private:
    const CmContainer& owner_;
};

// Index iterator over a block of slots: isDone is index < 0 or index >= count; next and previous
// return the element at the index and then step. Owned by whoever asked for it.
class CmSlotsIterator : public CmIterator {
public:
    explicit CmSlotsIterator(const CmPointerSlots& slots) : slots_(slots) {}

    bool isDone() const override { return index_ < 0 || index_ >= slots_.count; }
    CmObject* next() override;
    CmObject* previous() override;
    CmObject* current() const override { return slots_.at(index_); }
    void first() override { index_ = 0; }
    void last() override { index_ = slots_.count - 1; }

private:
    const CmPointerSlots& slots_;
    int32_t index_ = 0;
};
