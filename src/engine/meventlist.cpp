// Event lists: insertion by start and the two stored forms.
#include "engine/meventlist.h"

#include <ostream>

#include "engine/mevent.h"
#include "frame/storage/ftakeobject.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(MEventList, 0)

namespace {

// The least an object slot takes in a stream.
constexpr int64_t kMinSlotSize = 4;

void appendClones(MEventList& list, const MEventList& other)
{
    for (MEvent* event = other.first(); event; event = static_cast<MEvent*>(event->getNext())) {
        auto* copy = static_cast<MEvent*>(event->clone());
        list.append(copy);
    }
}

// Takes an event that a reader handed over with one reference. An event already standing in a
// list (the same shared object named twice, here or in another list) is not linked again: its
// links would then serve two chains, and events of either would be lost.
void appendRead(MEventList& list, CmObject* object)
{
    auto* event = static_cast<MEvent*>(object);
    if (event->isLinked()) {
        event->release();
        return;
    }
    list.append(event);
    if (list.ownership == CmOwnership::kShared)
        event->release(); // the list took its own
}

} // namespace

MEventList::MEventList(const MEventList& other) : CmIDLinkedList()
{
    ownership = other.ownership;
    appendClones(*this, other);
}

MEventList& MEventList::operator=(const MEventList& other)
{
    if (&other == this)
        return *this;
    const CmOwnership mode = ownership;
    ownership = CmOwnership::kOwns;
    removeAll();
    appendClones(*this, other);
    ownership = mode;
    return *this;
}

MEvent* MEventList::first() const { return static_cast<MEvent*>(getHead()); }
MEvent* MEventList::last() const { return static_cast<MEvent*>(getTail()); }

void MEventList::dump(std::ostream& out) const
{
    out << "MEventList \n";
    for (MEvent* event = first(); event; event = static_cast<MEvent*>(event->getNext()))
        event->dump(out);
}

CmObject* MEventList::find(const CmObject*) const { return nullptr; }
bool MEventList::contains(const CmObject*) const { return false; }

bool MEventList::insertByStart(MEvent* event)
{
    const double start = event->getStart();
    MEvent* head = first();
    if (!head || start < head->getStart())
        return prepend(event);
    // From the end: appending in time order costs one comparison.
    MEvent* after = last();
    while (after && after->getStart() > start)
        after = static_cast<MEvent*>(after->getPrevious());
    return after ? insertAfter(after, event) : prepend(event);
}

bool MEventList::writeTo(FArchive& archive)
{
    if (!archive.stream || !archive.stream->writeInt32(getCount()))
        return false;
    for (MEvent* event = first(); event; event = static_cast<MEvent*>(event->getNext()))
        if (!archive.writeObject(event, true))
            return false;
    return true;
}

bool MEventList::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t count = 0;
    if (!stream || !stream->readInt32(&count) || count < 0 || int64_t(count) * kMinSlotSize > fBytesLeft(*stream))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.readObject("MEvent", true);
        // An event that encloses this list (damaged data) would keep it alive and be kept by it.
        if (object && archive.isBeingRead(object)) {
            object->release();
            continue;
        }
        if (object) {
            appendRead(*this, object);
            continue;
        }
        if (archive.error == 0)
            continue; // a class this program does not know, stepped over by the archive
        const bool skippable = (archive.error == FArchive::kBadData || archive.error == FArchive::kReadFromFailed) &&
                               !archive.ranOutOfData();
        if (!skippable)
            return false;
        archive.error = 0;
    }
    return true;
}

bool MEventList::store(FAttributes& attributes)
{
    for (MEvent* event = first(); event; event = static_cast<MEvent*>(event->getNext()))
        attributes.appendObject("Events", event);
    return true;
}

bool MEventList::restore(FAttributes& attributes)
{
    while (CmObject* object = fTakeNextObject(attributes, "Events", "MEvent"))
        if (CmObject* event = fRefuseEnclosing(object))
            appendRead(*this, event);
    return true;
}
