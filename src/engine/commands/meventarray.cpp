// Event arrays: ordered insertion with the parallel links, copies and stored forms.
#include "engine/commands/meventarray.h"

#include "engine/mevent.h"
#include "frame/storage/ftakeobject.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(MEventArray, 0)

namespace {

constexpr int64_t kEventArrayMinSlotSize = 4;

// An event stands in one list at a time (as far as the event itself can tell; an event alone in
// this array is caught by the callers' test of the first slot).
bool standsInList(MEvent* event) { return event->getNext() || event->getPrevious() || event->getParentNode(); }

} // namespace

MEventArray::MEventArray(const MEventArray& other) : CmOrderedArray(0, 10)
{
    ownership = other.ownership;
    for (int32_t i = 0; i < other.getCount(); ++i) {
        auto* copy = static_cast<MEvent*>(other.eventAt(i)->clone());
        if (!add(copy))
            copy->release();
        else if (ownership == CmOwnership::kShared)
            copy->release(); // the array took its own
    }
}

MEventArray::MEventArray(const CmContainer& other) : CmOrderedArray(0, 10)
{
    ownership = CmOwnership::kOwns;
    CmAutoPtr<CmIterator> iterator(other.createIterator());
    while (!iterator->isDone()) {
        CmObject* element = iterator->next();
        if (!element || !element->isKindOf<MEvent>())
            continue;
        CmObject* copy = element->clone();
        if (!add(copy))
            copy->release();
    }
}

MEventArray::~MEventArray() { links_.removeAll(); }

MEvent* MEventArray::eventAt(int32_t index) const { return static_cast<MEvent*>(at(index)); }

bool MEventArray::insertAt(int32_t index, MEvent* event)
{
    if (index < 0 || !slots_.makeRoom())
        return false;
    const int32_t count = getCount();
    if (index == 0)
        links_.prepend(event);
    else if (index >= count)
        links_.append(event);
    else
        links_.insertBefore(eventAt(index), event);
    slots_.insert(index, event);
    retainElement(event);
    return true;
}

bool MEventArray::add(CmObject* element)
{
    if (!element || !element->isKindOf<MEvent>())
        return false;
    auto* event = static_cast<MEvent*>(element);
    if (standsInList(event) || (getCount() > 0 && eventAt(0) == event))
        return false;
    // Room first: the ordered search answers no slot for a full array.
    return slots_.makeRoom() && insertAt(findInsertIndex(event), event);
}

bool MEventArray::append(MEvent* event)
{
    if (standsInList(event) || (getCount() > 0 && eventAt(0) == event))
        return false;
    return insertAt(getCount(), event);
}

bool MEventArray::removeAt(int32_t index)
{
    MEvent* event = eventAt(index);
    if (!event)
        return false;
    links_.remove(static_cast<CmIDLink*>(event));
    return CmOrderedArray::removeAt(index);
}

void MEventArray::removeAll()
{
    links_.removeAll();
    CmOrderedArray::removeAll();
}

void MEventArray::copyFrom(const MEventArray& source)
{
    if (&source == this)
        return;
    const CmOwnership mode = ownership;
    ownership = CmOwnership::kOwns;
    removeAll();
    for (int32_t i = 0; i < source.getCount(); ++i) {
        auto* copy = static_cast<MEvent*>(source.eventAt(i)->clone());
        if (!add(copy))
            copy->release();
    }
    ownership = mode;
}

bool MEventArray::writeTo(FArchive& archive)
{
    if (!archive.stream || !archive.stream->writeInt32(getCount()))
        return false;
    for (int32_t i = 0; i < getCount(); ++i)
        if (!archive.writeObject(eventAt(i), true))
            return false;
    return true;
}

bool MEventArray::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t count = 0;
    if (!stream || !stream->readInt32(&count) || count < 0 || int64_t(count) * kEventArrayMinSlotSize > fBytesLeft(*stream))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.refuseEnclosing(archive.readObject("MEvent", true));
        if (!object)
            return false;
        auto* event = static_cast<MEvent*>(object);
        if (!append(event)) {
            event->release();
            return false;
        }
        if (ownership == CmOwnership::kShared)
            event->release();
    }
    return true;
}

bool MEventArray::store(FAttributes& attributes)
{
    for (int32_t i = 0; i < getCount(); ++i)
        attributes.appendObject("Events", eventAt(i));
    return true;
}

bool MEventArray::restore(FAttributes& attributes)
{
    while (CmObject* object = fTakeNextObject(attributes, "Events", "MEvent")) {
        auto* event = static_cast<MEvent*>(object);
        if (!append(event)) {
            event->release();
            return false;
        }
        if (ownership == CmOwnership::kShared)
            event->release();
    }
    return true;
}
