// Group events: the track list node, virtual groups, the length of all tracks, both stored forms
// and the conversion of the older automation layout.
#include "engine/mgroupevent.h"

#include "engine/commands/maccessor.h"
#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mdevicetrackevent.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "engine/mtracklistaccessor.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"

OX_REGISTER_CLASS(MGroupEvent, 0)

namespace {

constexpr int64_t kGroupEventMinSlotSize = 4;

void markMembers(MEvent* group, bool member)
{
    MAccessor* accessor = group->createNodeAccessor(MAccessor::kRead);
    if (!accessor)
        return;
    while (MEvent* event = accessor->getNext())
        event->setFlag(MEvent::kVirtualGroupMember, member);
    accessor->release();
}

} // namespace

MGroupEvent::MGroupEvent() { virtualGroups_.ownership = CmOwnership::kNone; }

MGroupEvent::MGroupEvent(const char* name)
{
    virtualGroups_.ownership = CmOwnership::kNone;
    auto* list = new MTrackList(name);
    setNode(list);
    list->release();
}

MGroupEvent::MGroupEvent(const MGroupEvent& other) : MPartEvent(other) { virtualGroups_.ownership = CmOwnership::kNone; }

MGroupEvent::~MGroupEvent()
{
    virtualGroups_.ownership = CmOwnership::kOwns;
    virtualGroups_.removeAll();
}

void MGroupEvent::setLength(double length)
{
    MPartEvent::setLength(length);
    std::vector<MTrackEvent*> tracks;
    collectTracks(tracks, true);
    for (MTrackEvent* track : tracks)
        track->setLength(length);
}

void MGroupEvent::collectTracks(std::vector<MTrackEvent*>& tracks, bool deep)
{

    struct Walk {
        static void node(MDataNode* node, std::vector<MTrackEvent*>& tracks, bool deep, int32_t depth)
        {
            if (!node || depth > 1000) // a damaged file could nest a node inside itself
                return;
            MAccessor* accessor = node->createAccessor(MAccessor::kRead);
            if (!accessor)
                return;
            while (MEvent* event = accessor->getNext()) {
                if (!event->isTrack())
                    break;
                auto* track = static_cast<MTrackEvent*>(event);
                tracks.push_back(track);
                if (track->getAutomationNode())
                    Walk::node(track->getAutomationNode(), tracks, false, depth + 1);
                if (deep)
                    Walk::node(track->getNode(), tracks, true, depth + 1);
            }
            accessor->release();
        }
    };
    Walk::node(getNode(), tracks, deep, 0);
}

bool MGroupEvent::holdsVirtualGroup(const MEvent* group) const
{
    for (CmIDLink* link = virtualGroups_.getHead(); link; link = link->getNext())
        if (link == group)
            return true;
    return false;
}

bool MGroupEvent::addVirtualGroup(MEvent* group)
{
    if (!group || holdsVirtualGroup(group) || group->getNext() || group->getPrevious())
        return false;
    markMembers(group, true);
    return virtualGroups_.append(group);
}

bool MGroupEvent::removeVirtualGroup(MEvent* group)
{
    if (!holdsVirtualGroup(group))
        return false;
    virtualGroups_.remove(group);
    markMembers(group, false);
    return true;
}

MEvent* MGroupEvent::findChildHolding(MEvent* event)
{
    for (CmIDLink* link = virtualGroups_.getHead(); link; link = link->getNext()) {
        auto* group = static_cast<MEvent*>(link);
        MAccessor* accessor = group->createNodeAccessor(MAccessor::kRead);
        if (!accessor)
            continue;
        const bool holds = accessor->contains(event);
        accessor->release();
        if (holds)
            return group;
    }
    return nullptr;
}

void MGroupEvent::convertAutomationTracks(FArchive& archive)
{
    auto* list = static_cast<MTrackList*>(getNode());
    MTrackListAccessor accessor(list, MAccessor::kWriteUnlocked);
    while (MEvent* event = accessor.getNext()) {
        if (!event->isClass<MAutomationTrackEvent>())
            continue;
        auto* automation = static_cast<MTrackEvent*>(event);
        MTrack* oldTrack = automation->getTrack();
        if (!oldTrack)
            continue; // nothing to build the device track from
        auto* device = new MDeviceTrackEvent(oldTrack);
        accessor.insertAfter(automation, device);
        accessor.remove(automation);
        // An event stands in one list at a time: it joins the automation node once it has left
        // the track list.
        if (MAutomationNode* node = device->getAutomationNode())
            node->addAutomationTrack(automation);
        accessor.setCurrent(device);
        accessor.getNext(); // past the device track, on to the next of the list
        automation->setTrack(nullptr);
        archive.keepObject(oldTrack);
        archive.keepObject(automation);
    }
}

bool MGroupEvent::writeTo(FArchive& archive)
{
    if (!MEvent::writeTo(archive))
        return false;
    FStream* stream = archive.stream;
    if (!stream->writeInt16(static_cast<int16_t>(virtualGroups_.ownership)))
        return false;
    if (!stream->writeInt32(virtualGroups_.getCount()))
        return false;
    for (CmIDLink* link = virtualGroups_.getHead(); link; link = link->getNext())
        if (!archive.writeObject(link, true))
            return false;
    return archive.error == 0;
}

// A loaded group holds no virtual groups, whatever the file holds: the virtual groups read are
// released at once.
bool MGroupEvent::readFrom(FArchive& archive)
{
    if (!MEvent::readFrom(archive) || !getNode() || !getNode()->isKindOf<MTrackList>())
        return false;
    convertAutomationTracks(archive);
    FStream* stream = archive.stream;
    int16_t ownership = 0;
    int32_t count = 0;
    if (stream->readInt16(&ownership) && stream->readInt32(&count) && count >= 0 &&
        int64_t(count) * kGroupEventMinSlotSize <= fBytesLeft(*stream)) {
        for (int32_t i = 0; i < count; ++i) {
            CmObject* group = archive.readObject("MEvent", true);
            if (group) {
                // Reading the group marked its members: they leave it with the group.
                markMembers(static_cast<MEvent*>(group), false);
                group->release();
            }
            else if (archive.error != 0)
                break;
        }
    }
    return true;
}

bool MGroupEvent::store(FAttributes& attributes)
{
    MEvent::store(attributes);
    for (CmIDLink* link = virtualGroups_.getHead(); link; link = link->getNext())
        attributes.appendObject("VirtualGroups", link);
    return true;
}

bool MGroupEvent::restore(FAttributes& attributes)
{
    MEvent::restore(attributes);
    while (CmObject* group = fTakeNextObject(attributes, "VirtualGroups", "MVirtualGroupEvent")) {
        markMembers(static_cast<MEvent*>(group), false);
        group->release();
    }
    return true;
}
