// The sorted pointer array and its iterator.
#include "collect/cmorderedarray.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmOrderedArray, 0)

CmOrderedArray::CmOrderedArray(int32_t capacity, int32_t growBy) : CmSlotsContainer(capacity, growBy) {}

CmOrderedArray::CmOrderedArray(const CmOrderedArray& other) : CmSlotsContainer(other) { copyFrom(other); }

CmOrderedArray::CmOrderedArray(const CmContainer& other) : CmSlotsContainer(other.getCount(), 0)
{
    copyFrom(other);
}

CmOrderedArray& CmOrderedArray::operator=(const CmOrderedArray& other)
{
    assign(other);
    return *this;
}

CmOrderedArray::~CmOrderedArray() { removeAll(); }

int32_t CmOrderedArray::findInsertIndex(const CmObject* element) const
{
    const int32_t count = slots_.count;
    if (!element || count == slots_.capacity)
        return -1;
    CmObject* const* items = slots_.items.get();
    if (count == 0 || element->compare(items[0]) < 0)
        return 0;
    if (element->compare(items[count - 1]) >= 0)
        return count;
    // The first slot whose element the new one compares less than.
    int32_t low = 0;
    int32_t high = count - 1;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (element->compare(items[middle]) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int32_t CmOrderedArray::findIndex(const CmObject* element) const
{
    const int32_t count = slots_.count;
    if (!element || count == 0)
        return -1;
    if (count <= 2)
        return slots_.indexOfEqual(element);
    // The first element of the run that compares equal to the argument.
    CmObject* const* items = slots_.items.get();
    int32_t low = 0;
    int32_t high = count;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (items[middle]->compare(element) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low < count && items[low]->compare(element) == 0 ? low : -1;
}

bool CmOrderedArray::add(CmObject* element)
{
    if (!element || !slots_.makeRoom())
        return false;
    slots_.insert(findInsertIndex(element), element);
    retainElement(element);
    return true;
}

bool CmOrderedArray::remove(const CmObject* element) { return removeAt(slots_.indexOfEqual(element)); }

CmObject* CmOrderedArray::find(const CmObject* element) const { return slots_.at(findIndex(element)); }

CmIterator* CmOrderedArray::createIterator() const { return new CmOrderedArrayIterator(slots_); }
