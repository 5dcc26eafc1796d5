// The growable pointer array and its iterator.
#include "collect/cmarray.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(CmArray, 0)

namespace {
// A grow step read is kept up to this (beyond any step a program sets).
constexpr int64_t kLargestPlainGrowStep = 1024;
// The smallest stored slot: a null object or a reference, one 32-bit word.
constexpr int64_t kMinSlotSize = 4;
} // namespace

CmArray::CmArray(int32_t capacity, int32_t growBy) : CmSlotsContainer(capacity, growBy) {}

CmArray::CmArray(const CmArray& other) : CmSlotsContainer(other) { copyFrom(other); }

CmArray::CmArray(const CmContainer& other) : CmSlotsContainer(other.getCount(), 0) { copyFrom(other); }

CmArray& CmArray::operator=(const CmArray& other)
{
    assign(other);
    return *this;
}

CmArray::~CmArray() { removeAll(); }

bool CmArray::add(CmObject* element) { return insertAt(slots_.count, element); }

bool CmArray::insertAt(int32_t index, CmObject* element)
{
    if (!element || index < 0 || index > slots_.count || !slots_.makeRoom())
        return false;
    slots_.insert(index, element);
    retainElement(element);
    return true;
}

bool CmArray::replaceAt(int32_t index, CmObject* element)
{
    if (!element || index < 0 || index >= slots_.count)
        return false;
    CmObject* old = slots_.items[index];
    retainElement(element); // before the release: the element may be the one it replaces
    slots_.items[index] = element;
    releaseElement(old);
    return true;
}

bool CmArray::remove(const CmObject* element) { return removeAt(findObject(element)); }

CmObject* CmArray::find(const CmObject* element) const { return slots_.at(findIndex(element)); }

void CmArray::sort()
{
    // A stable sort stays inside the block even when an element's compare is inconsistent.
    CmObject** begin = slots_.items.get();
    std::stable_sort(begin, begin + slots_.count,
                     [](const CmObject* a, const CmObject* b) { return a->compare(b) < 0; });
}

bool CmArray::swapElements(int32_t first, int32_t second)
{
    if (first < 0 || first >= slots_.count || second < 0 || second >= slots_.count)
        return false;
    std::swap(slots_.items[first], slots_.items[second]);
    return true;
}

CmIterator* CmArray::createIterator() const { return new CmArrayIterator(slots_); }

bool CmArray::writeTo(FArchive& archive)
{
    return archive.stream && archive.stream->writeLong(slots_.growBy) && writeRecord(archive);
}

bool CmArray::readFrom(FArchive& archive)
{
    int32_t growBy = 0;
    if (!archive.stream || !archive.stream->readLong(&growBy) || growBy < 0)
        return false;
    // The step is the room made at once when the array is full: one beyond what the rest of the
    // data could fill would have a file ask for memory it never uses.
    const int64_t fillable = std::max<int64_t>(kLargestPlainGrowStep, fBytesLeft(*archive.stream) / kMinSlotSize);
    slots_.growBy = static_cast<int32_t>(std::min<int64_t>(growBy, fillable));
    const int32_t capacityBefore = getCapacity();
    const bool complete = readRecord(archive, [](CmContainer& container, CmObject* element) {
        auto& array = static_cast<CmArray&>(container);
        CmPointerSlots& slots = array.slots_;
        // A fixed array takes back what it wrote: room is made for each object actually read
        // (never for the count in the data), doubling so that a long record stays linear.
        if (slots.growBy == 0 && slots.count == slots.capacity) {
            const int32_t room = slots.capacity < 8 ? 8 : slots.capacity;
            if (slots.capacity > std::numeric_limits<int32_t>::max() - room || !slots.setCapacity(slots.capacity + room))
                return false;
        }
        return array.add(element);
    });
    if (slots_.growBy == 0 && getCapacity() > capacityBefore)
        slots_.setCapacity(std::max(slots_.count, capacityBefore)); // fixed again, full as written
    return complete;
}
