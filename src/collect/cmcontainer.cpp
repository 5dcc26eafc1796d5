// The container base: ownership rule, generic searches and walks, dump and the archive record.
#include "collect/cmcontainer.h"

#include <ostream>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(CmContainer, 0)

// --- CmIterator ---

CmIterator::~CmIterator() = default;

CmObject* CmIterator::seekNext(const CmObject* element)
{
    if (!element)
        return nullptr;
    while (!isDone()) {
        CmObject* candidate = next();
        if (candidate && candidate->isEqual(element))
            return candidate;
    }
    return nullptr;
}

CmObject* CmIterator::seekPrevious(const CmObject* element)
{
    if (!element)
        return nullptr;
    while (!isDone()) {
        CmObject* candidate = previous();
        if (candidate && candidate->isEqual(element))
            return candidate;
    }
    return nullptr;
}

bool CmIterator::moveTo(const CmObject* element)
{
    first();
    while (!isDone() && current() != element)
        next();
    return !isDone();
}

CmObject* CmIterator::forward(int32_t n)
{
    for (int32_t i = 0; i < n && !isDone(); ++i)
        next();
    return current();
}

CmObject* CmIterator::backward(int32_t n)
{
    for (int32_t i = 0; i < n && !isDone(); ++i)
        previous();
    return current();
}

// --- CmContainer ---

CmContainer::~CmContainer() = default;

void CmContainer::dump(std::ostream& out) const
{
    out << getClassName() << " contains -" << '\n';
    out.flush();
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone())
        iterator->next()->dump(out);
}

int32_t CmContainer::getCapacity() const { return size_; }
int32_t CmContainer::getCount() const { return size_; }
bool CmContainer::isEmpty() const { return size_ == 0; }

CmObject* CmContainer::at(int32_t index) const
{
    if (index < 0 || index >= getCapacity())
        return nullptr;
    CmAutoPtr<CmIterator> iterator(createIterator());
    for (int32_t position = 0; !iterator->isDone(); ++position) {
        if (position == index)
            return iterator->current();
        iterator->next();
    }
    return nullptr;
}

CmObject* CmContainer::find(const CmObject* element) const
{
    if (!element)
        return nullptr;
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone()) {
        CmObject* candidate = iterator->next();
        if (element->isEqual(candidate))
            return candidate;
    }
    return nullptr;
}

bool CmContainer::contains(const CmObject* element) const { return find(element) != nullptr; }

bool CmContainer::containsObject(const CmObject* element) const
{
    if (!element)
        return false;
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone())
        if (iterator->next() == element)
            return true;
    return false;
}

int32_t CmContainer::countEqual(const CmObject* element) const
{
    if (!element)
        return 0;
    int32_t count = 0;
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone())
        if (element->isEqual(iterator->next()))
            ++count;
    return count;
}

int32_t CmContainer::indexOf(const CmObject* element) const
{
    if (!element)
        return -1;
    CmAutoPtr<CmIterator> iterator(createIterator());
    for (int32_t index = 0; !iterator->isDone(); ++index)
        if (element->isEqual(iterator->next()))
            return index;
    return -1;
}

// Adds one element as a copy does: a clone in mode 1 (released again if the add fails, so that
// nothing leaks), else the element itself.
static void addCopyOf(CmContainer& target, CmObject* element)
{
    if (target.ownership == CmOwnership::kOwns) {
        CmObject* copy = element->clone();
        if (copy && !target.add(copy))
            copy->release();
    } else {
        target.add(element);
    }
}

// The elements of a container, taken before a container adds to itself (adding while walking
// would never end, or would walk a tree that is being rebuilt).
static std::vector<CmObject*> snapshot(const CmContainer& container)
{
    std::vector<CmObject*> elements;
    CmAutoPtr<CmIterator> iterator(container.createIterator());
    while (!iterator->isDone())
        elements.push_back(iterator->next());
    return elements;
}

void CmContainer::copyFrom(const CmContainer& other)
{
    ownership = other.ownership;
    addAll(other);
}

bool CmContainer::addAll(const CmContainer& other)
{
    if (&other == this) {
        for (CmObject* element : snapshot(other))
            addCopyOf(*this, element);
        return true;
    }
    CmAutoPtr<CmIterator> iterator(other.createIterator());
    while (!iterator->isDone())
        addCopyOf(*this, iterator->next());
    return true;
}

CmLinkedList* CmContainer::selectEqual(const CmObject* element) const
{
    auto* result = new CmLinkedList;
    if (!element)
        return result;
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone()) {
        CmObject* candidate = iterator->next();
        if (candidate->isEqual(element))
            result->add(candidate);
    }
    return result;
}

void CmContainer::forEach(ElementFunction function, void* data) const
{
    if (!function)
        return;
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone())
        if (!function(iterator->next(), data))
            return;
}

CmObject* CmContainer::firstThat(ElementFunction test, void* data) const
{
    if (!test)
        return nullptr;
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone()) {
        CmObject* candidate = iterator->next();
        if (test(candidate, data))
            return candidate;
    }
    return nullptr;
}

CmObject* CmContainer::lastThat(ElementFunction test, void* data) const
{
    if (!test)
        return nullptr;
    CmAutoPtr<CmIterator> iterator(createIterator());
    iterator->last();
    while (!iterator->isDone()) {
        CmObject* candidate = iterator->previous();
        if (test(candidate, data))
            return candidate;
    }
    return nullptr;
}

CmLinkedList* CmContainer::select(ElementFunction test, void* data) const
{
    auto* result = new CmLinkedList;
    if (!test)
        return result;
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone()) {
        CmObject* candidate = iterator->next();
        if (test(candidate, data))
            result->add(candidate);
    }
    return result;
}

void CmContainer::retainElement(CmObject* element) const
{
    if (element && ownership == CmOwnership::kShared)
        element->retain();
}

void CmContainer::releaseElement(CmObject* element) const
{
    if (element && (ownership == CmOwnership::kOwns || ownership == CmOwnership::kShared))
        element->release();
}

bool CmContainer::writeOwnership(FStream& stream) const { return stream.writeInt16(static_cast<int16_t>(ownership)); }

bool CmContainer::readOwnership(FStream& stream)
{
    int16_t mode = 0;
    if (!stream.readInt16(&mode))
        return false;
    ownership = static_cast<CmOwnership>(mode);
    return true;
}

bool CmContainer::writeTo(FArchive& archive) { return writeRecord(archive); }

bool CmContainer::readFrom(FArchive& archive)
{
    return readRecord(archive, [](CmContainer& container, CmObject* element) { return container.add(element); });
}

bool CmContainer::writeRecord(FArchive& archive)
{
    if (!archive.stream || !writeOwnership(*archive.stream) || !archive.stream->writeLong(getCount()))
        return false;
    CmAutoPtr<CmIterator> iterator(createIterator());
    while (!iterator->isDone())
        if (!archive.writeObject(iterator->next(), true))
            return false;
    return true;
}

bool CmContainer::readRecord(FArchive& archive, AddRead addOne)
{
    if (!archive.stream)
        return false;
    int16_t mode = 0;
    int32_t count = 0;
    // A record whose head cannot be read changes nothing, not even the mode.
    if (!archive.stream->readInt16(&mode) || !archive.stream->readLong(&count) || count < 0)
        return false;
    // Mode 0 while reading: each object arrives with one reference, which the container keeps.
    ownership = CmOwnership::kNone;
    bool complete = true;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* element = archive.readObject("CmObject", true);
        if (!element) {
            complete = false;
            break;
        }
        // An element that encloses this container (damaged data) would keep it alive and be kept by it.
        if (archive.isBeingRead(element)) {
            element->release();
            complete = false;
            break;
        }
        if (!addOne(*this, element)) {
            // Refused (wrong kind of element, or no room): hand back the reference it came with.
            element->release();
            complete = false;
            break;
        }
    }
    // The container owns what it read, whatever mode the data name (mode 2 when they say 2, else
    // mode 1): in a mode that never releases, the references the elements arrived with would be
    // lost. A holder with a rule of its own for a member sets it again after reading.
    ownership = static_cast<CmOwnership>(mode) == CmOwnership::kShared ? CmOwnership::kShared : CmOwnership::kOwns;
    return complete;
}
