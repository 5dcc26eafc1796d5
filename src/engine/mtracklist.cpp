// Track lists: insertion order, activation in order and deactivation in reverse, both stored forms.
#include "engine/mtracklist.h"

#include <ostream>
#include <vector>

#include "devices/psolomutestate.h"
#include "devices/pstudio.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "frame/storage/ftakeobject.h"
#include "engine/mtracklistaccessor.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(MTrackList, 0)

namespace {

// The least an object slot takes in a stream.
constexpr int64_t kTrackListMinSlotSize = 4;

// Holds the root's write lock for one list operation; nothing without a root.
class WriteLock {
public:
    explicit WriteLock(MRoot* root) : root_(root)
    {
        if (root_)
            root_->getDataLock().lockWrite();
    }
    ~WriteLock()
    {
        if (root_)
            root_->getDataLock().unlockWrite();
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    MRoot* root_;
};

MEvent* trackListNextOf(CmIDLink* link) { return static_cast<MEvent*>(link->getNext()); }

// Whether a track read from a file reaches the list through its own node or the nodes of the tracks
// below it: such a track would hold the list that holds it, and neither would ever be freed.
bool reachesList(MEvent* track, const MTrackList* list, int depth = 0)
{
    auto* node = track ? fCast<MTrackList>(track->getNode()) : nullptr;
    if (!node)
        return false;
    if (node == list || depth > 64)
        return true;
    for (int32_t i = 0; MEvent* inner = node->getEventAt(i); ++i)
        if (reachesList(inner, list, depth + 1))
            return true;
    return false;
}

} // namespace

MTrackList::MTrackList(const char* name) : MDataNode(name) { tracks_.ownership = CmOwnership::kNone; }

MTrackList::MTrackList(const MTrackList& other) : MDataNode(other) { tracks_.ownership = CmOwnership::kNone; }

MTrackList::~MTrackList()
{
    tracks_.ownership = CmOwnership::kOwns;
    tracks_.removeAll();
}

bool MTrackList::holds(const MEvent* event) const
{
    if (!event)
        return false;
    for (auto* track = static_cast<MEvent*>(tracks_.getHead()); track; track = trackListNextOf(track))
        if (track == event)
            return true;
    return false;
}

int32_t MTrackList::countEvents() const { return tracks_.getCount(); }

MEvent* MTrackList::getEventAt(int32_t index) const
{
    return index >= 0 && index < tracks_.getCount() ? static_cast<MEvent*>(tracks_.at(index)) : nullptr;
}

MAccessor* MTrackList::createAccessor(int32_t mode) { return new MTrackListAccessor(this, mode); }

bool MTrackList::insertEvent(MEvent* event)
{
    if (!event)
        return false;
    WriteLock lock(getRoot());
    if (!tracks_.append(event))
        return false;
    event->setParentNode(this);
    if (getRoot())
        event->setRoot(getRoot());
    setFlags(kEventsChanged);
    takePartInSolo(event, true);
    return true;
}

bool MTrackList::removeEvent(MEvent* event)
{
    WriteLock lock(getRoot());
    if (!holds(event))
        return false;
    takePartInSolo(event, false);
    tracks_.remove(event);
    event->setParentNode(nullptr);
    setFlags(kEventsChanged);
    return true;
}

void MTrackList::takePartInSolo(MEvent* event, bool in)
{
    auto* track = fCast<MTrackEvent>(event);
    PSoloMuteState* state = track ? track->getSoloMuteState() : nullptr;
    MRoot* root = getRoot();
    if (!state || !root || !root->isActiveRoot())
        return;
    if (in)
        PStudio::getInstance().addSoloMuteClient(state);
    else
        PStudio::getInstance().removeSoloMuteClient(state);
}

bool MTrackList::activateNode()
{
    MDataNode::activateNode();
    MAccessor* accessor = createAccessor(MAccessor::kRead);
    while (MEvent* event = accessor->getNext())
        event->activateNode();
    accessor->release();
    return true;
}

bool MTrackList::deactivateNode()
{
    MDataNode::deactivateNode();
    MAccessor* accessor = createAccessor(MAccessor::kRead);
    accessor->toLast();
    while (MEvent* event = accessor->getPrevious())
        event->deactivateNode();
    accessor->release();
    return true;
}

void MTrackList::appendRead(CmObject* object)
{
    auto* event = static_cast<MEvent*>(object);
    if (event->isLinked()) {
        // The same shared object named twice, here or in another list (however alone it stands
        // there): its links would serve two chains.
        event->release();
        return;
    }
    // The tempo and signature tracks belong to their root alone: their nodes take the root's time
    // interfaces, which hold the tracks, and only the root knows to break that circle.
    if (event->isKindOf<MTempoTrackEvent>() || event->isKindOf<MSignatureTrackEvent>()) {
        event->release();
        return;
    }
    tracks_.append(event);
}

bool MTrackList::readFrom(FArchive& archive)
{
    if (!MDataNode::readFrom(archive))
        return false;
    FStream* stream = archive.stream;
    int16_t reserved = 0;
    int32_t count = 0;
    if (!stream->readInt16(&reserved) || !stream->readInt32(&count) || count < 0 ||
        int64_t(count) * kTrackListMinSlotSize > fBytesLeft(*stream))
        return false;
    bool read = true;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.refuseEnclosing(archive.readObject("MTrackEvent", true));
        if (object) {
            appendRead(object);
            continue;
        }
        if (archive.error == 0)
            continue; // a class this program does not know, stepped over
        // An entry that could not be made, failed to read or is of another kind has been stepped
        // over: the other tracks still load. Data cut short ends the list.
        if ((archive.error != FArchive::kBadData && archive.error != FArchive::kReadFromFailed &&
             archive.error != FArchive::kWrongClass) ||
            archive.ranOutOfData()) {
            read = false;
            break;
        }
        archive.error = 0;
    }
    for (auto* track = static_cast<MEvent*>(tracks_.getHead()); track; track = trackListNextOf(track))
        track->setParentNode(this);
    return read && archive.error == 0;
}

bool MTrackList::writeTo(FArchive& archive)
{
    if (!MDataNode::writeTo(archive))
        return false;
    FStream* stream = archive.stream;
    if (!stream->writeInt16(0))
        return false;
    if (!stream->writeInt32(tracks_.getCount()))
        return false;
    for (auto* track = static_cast<MEvent*>(tracks_.getHead()); track; track = trackListNextOf(track))
        if (!archive.writeObject(track, true))
            break;
    return archive.error == 0;
}

bool MTrackList::store(FAttributes& attributes)
{
    MDataNode::store(attributes);
    for (auto* track = static_cast<MEvent*>(tracks_.getHead()); track; track = trackListNextOf(track))
        attributes.appendObject("Tracks", track);
    return true;
}

bool MTrackList::restore(FAttributes& attributes)
{
    MDataNode::restore(attributes);
    while (CmObject* object = fTakeNextObject(attributes, "Tracks", "MTrackEvent")) {
        if (reachesList(fCast<MEvent>(object), this)) {
            object->release(); // a file that nests a list in itself
            continue;
        }
        appendRead(object);
    }
    for (auto* track = static_cast<MEvent*>(tracks_.getHead()); track; track = trackListNextOf(track))
        track->setParentNode(this);
    return true;
}

void MTrackList::dump(std::ostream& out) const
{
    out << getClassName() << ": " << getName().getText() << '\n';
    for (auto* track = static_cast<MEvent*>(tracks_.getHead()); track; track = trackListNextOf(track))
        track->dump(out);
}
