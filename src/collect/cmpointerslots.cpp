// The pointer block shared by the two arrays: growth by a fixed step, gap moves, slot searches.
#include "collect/cmpointerslots.h"

#include <cstring>
#include <limits>
#include <new>

static std::unique_ptr<CmObject*[]> newBlock(int32_t n)
{
    return std::unique_ptr<CmObject*[]>(new (std::nothrow) CmObject* [static_cast<size_t>(n)]());
}

CmPointerSlots::CmPointerSlots(const CmContainer& owner, int32_t& capacityField, int32_t initialCapacity, int32_t step)
    : growBy(step > 0 ? step : 0), capacity(capacityField), owner_(owner)
{
    capacity = 0;
    if (initialCapacity > 0) {
        items = newBlock(initialCapacity);
        if (items)
            capacity = initialCapacity;
    }
}

void CmPointerSlots::releaseAll()
{
    const int32_t n = count;
    count = 0;
    for (int32_t i = 0; i < n; ++i) {
        CmObject* element = items[i];
        items[i] = nullptr;
        owner_.releaseElement(element);
    }
}

bool CmPointerSlots::setCapacity(int32_t n)
{
    if (n < 0)
        return false;
    if (n == 0) {
        releaseAll();
        items.reset();
        capacity = 0;
        return true;
    }
    std::unique_ptr<CmObject*[]> block = newBlock(n);
    if (!block)
        return false;
    const int32_t kept = count < n ? count : n;
    if (kept > 0)
        std::memcpy(block.get(), items.get(), sizeof(CmObject*) * static_cast<size_t>(kept));
    std::unique_ptr<CmObject*[]> old = std::move(items);
    const int32_t oldCount = count;
    items = std::move(block);
    count = kept;
    capacity = n;
    // The cut-off elements are released once the array is whole again.
    for (int32_t i = kept; i < oldCount; ++i)
        owner_.releaseElement(old[i]);
    return true;
}

bool CmPointerSlots::makeRoom()
{
    if (count < capacity)
        return true;
    if (growBy <= 0 || capacity > std::numeric_limits<int32_t>::max() - growBy)
        return false;
    return setCapacity(capacity + growBy);
}

void CmPointerSlots::insert(int32_t index, CmObject* element)
{
    std::memmove(&items[index + 1], &items[index], sizeof(CmObject*) * static_cast<size_t>(count - index));
    items[index] = element;
    ++count;
}

CmObject* CmPointerSlots::take(int32_t index)
{
    CmObject* element = items[index];
    std::memmove(&items[index], &items[index + 1], sizeof(CmObject*) * static_cast<size_t>(count - index - 1));
    --count;
    items[count] = nullptr;
    return element;
}

int32_t CmPointerSlots::indexOfObject(const CmObject* element) const
{
    if (!element)
        return -1;
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == element)
            return i;
    return -1;
}

int32_t CmPointerSlots::indexOfEqual(const CmObject* element) const
{
    if (!element)
        return -1;
    for (int32_t i = 0; i < count; ++i)
        if (items[i]->isEqual(element))
            return i;
    return -1;
}

int32_t CmPointerSlots::countEqual(const CmObject* element) const
{
    if (!element)
        return 0;
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i)
        if (items[i]->isEqual(element))
            ++found;
    return found;
}

// --- CmSlotsIterator ---

CmObject* CmSlotsIterator::next()
{
    if (isDone())
        return nullptr;
    return slots_.items[index_++];
}

CmObject* CmSlotsIterator::previous()
{
    if (isDone())
        return nullptr;
    return slots_.items[index_--];
}
