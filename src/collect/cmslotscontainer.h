// CmSlotsContainer, what CmArray and CmOrderedArray share: a block of pointer slots with its
// capacity and grow step, read and emptied by index.
#pragma once

#include "collect/cmpointerslots.h"

// The capacity is the container's size field, getCount the number of slots in use; growBy 0 makes
// the array fixed. Where an element goes and how it is found is the concrete array's; removal by
// position and emptying release per the mode. Has no class object of its own: type tests answer
// as CmContainer. Reference-counted; its holder serialises access.
class CmSlotsContainer : public CmContainer {
public:
    int32_t getCount() const override { return slots_.count; }
    bool isEmpty() const override { return slots_.count == 0; }
    int32_t getGrowBy() const { return slots_.growBy; }

    // The first slot holding that very element (the iterator's current one).
    bool removeCurrent(CmIterator& iterator) override { return removeAt(slots_.indexOfObject(iterator.current())); }
    bool removeAt(int32_t index) override;
    void removeAll() override { slots_.releaseAll(); }
    bool setCapacity(int32_t capacity) { return slots_.setCapacity(capacity); }

    CmObject* at(int32_t index) const override { return slots_.at(index); }
    int32_t countEqual(const CmObject* element) const override { return slots_.countEqual(element); }

protected:
    CmSlotsContainer(int32_t capacity, int32_t growBy) : slots_(*this, size_, capacity, growBy) {}
    // The other's capacity and grow step, still empty: the concrete array copies the elements.
    CmSlotsContainer(const CmSlotsContainer& other);
    // Empties the slots, takes over the other's capacity and grow step, then copies its elements.
    void assign(const CmSlotsContainer& other);

    CmPointerSlots slots_;
};
