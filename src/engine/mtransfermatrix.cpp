// Transfer matrices: loose entries, rows, groups of copies, and copies of whole matrices.
#include "engine/mtransfermatrix.h"

#include <unordered_map>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mtransfertrack.h"
#include "engine/mvirtualgroup.h"
#include "engine/mvirtualgroupevent.h"
#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(MTransferMatrix)

namespace {

using EventMap = std::unordered_map<const MEvent*, MEvent*>;

// Pairs each event of a row (and of a folder's children) with its clone; a clone lists its
// events and children in the order of the original.
void mapClones(const MTransferTrack* original, const MTransferTrack* copy, EventMap& map)
{
    MEvent* mine = copy->getFirstEvent();
    for (MEvent* event = original->getFirstEvent(); event && mine;
         event = static_cast<MEvent*>(event->getNext()), mine = static_cast<MEvent*>(mine->getNext()))
        map[event] = mine;
    if (!original->isFolder() || !copy->isFolder())
        return;
    MTransferTrack* child = static_cast<const MTransferFolder*>(copy)->getFirstChild();
    for (MTransferTrack* source = static_cast<const MTransferFolder*>(original)->getFirstChild(); source && child;
         source = static_cast<MTransferTrack*>(source->getNext()), child = static_cast<MTransferTrack*>(child->getNext()))
        mapClones(source, child, map);
}

} // namespace

MTransferEntry::MTransferEntry(CmObject* object, double offset)
    : object_(FRef<CmObject>::retain(object)), offset_(offset)
{
}

MTransferEntry::MTransferEntry(const MTransferEntry& other) : MTransferEntry(other.object_.get(), other.offset_) {}

MTransferEntry::~MTransferEntry() = default;

MTransferMatrix::MTransferMatrix()
{
    tracks_.ownership = CmOwnership::kOwns;
    groups_.ownership = CmOwnership::kOwns;
}

// A group event's clone would share its group, whose members are the other matrix's events: the
// copy's groups are new ones holding the copy's own events instead.
MTransferMatrix::MTransferMatrix(const MTransferMatrix& other)
    : FShared(other), origin_(other.origin_), length_(other.length_)
{
    tracks_.ownership = CmOwnership::kOwns;
    groups_.ownership = CmOwnership::kOwns;
    for (const auto& entry : other.entries_)
        entries_.push_back(std::make_unique<MTransferEntry>(*entry));
    EventMap clones;
    for (auto* track = static_cast<MTransferTrack*>(other.tracks_.getHead()); track;
         track = static_cast<MTransferTrack*>(track->getNext())) {
        auto* copy = static_cast<MTransferTrack*>(track->clone());
        mapClones(track, copy, clones);
        addTrack(copy);
    }
    for (auto* group = static_cast<MEvent*>(other.groups_.getHead()); group;
         group = static_cast<MEvent*>(group->getNext())) {
        MVirtualGroupEvent* copy = addGroup(group->getName());
        MAccessor* members = group->createNodeAccessor(MAccessor::kRead);
        if (!members)
            continue;
        while (MEvent* member = members->getNext()) {
            auto found = clones.find(member);
            if (found != clones.end())
                copy->getNode()->insertEvent(found->second);
        }
        members->release();
    }
}

MTransferMatrix::~MTransferMatrix()
{
    groups_.removeAll();
    tracks_.removeAll();
}

void MTransferMatrix::addEntry(std::unique_ptr<MTransferEntry> entry)
{
    if (entry)
        entries_.push_back(std::move(entry));
}

MTransferEntry* MTransferMatrix::getEntry(int32_t index) const
{
    return index >= 0 && index < countEntries() ? entries_[size_t(index)].get() : nullptr;
}

void MTransferMatrix::addTrack(MTransferTrack* track)
{
    if (track)
        tracks_.append(track);
}

MTransferTrack* MTransferMatrix::getFirstTrack() const { return static_cast<MTransferTrack*>(tracks_.getHead()); }

MTransferTrack* MTransferMatrix::findTrack(const char* className) const
{
    for (MTransferTrack* track = getFirstTrack(); track; track = static_cast<MTransferTrack*>(track->getNext()))
        if (!className || track->getSourceClass().compare(className) == 0)
            return track;
    return nullptr;
}

int32_t MTransferMatrix::getFirstTrackIndex() const
{
    MTransferTrack* first = getFirstTrack();
    return first ? first->getRowIndex() : -1;
}

MVirtualGroupEvent* MTransferMatrix::addGroup(const char* name)
{
    auto* group = new MVirtualGroupEvent(name);
    groups_.append(group);
    return group;
}

bool MTransferMatrix::holdsGroup(const MEvent* group) const
{
    for (CmIDLink* link = groups_.getHead(); link; link = link->getNext())
        if (link == group)
            return true;
    return false;
}

bool MTransferMatrix::removeGroup(MEvent* group)
{
    if (!group || !holdsGroup(group))
        return false;
    if (MAccessor* members = group->createNodeAccessor(MAccessor::kRead)) {
        while (MEvent* member = members->getNext())
            member->setFlag(MEvent::kVirtualGroupMember, false);
        members->release();
    }
    groups_.remove(group);
    return true;
}

MVirtualGroupEvent* MTransferMatrix::findGroupOf(const MEvent* event) const
{
    for (CmIDLink* link = groups_.getHead(); link; link = link->getNext()) {
        auto* group = static_cast<MVirtualGroupEvent*>(link);
        MDataNode* node = group->getNode();
        if (node && node->isKindOf<MVirtualGroup>() && static_cast<MVirtualGroup*>(node)->containsEvent(event))
            return group;
    }
    return nullptr;
}

MVirtualGroupEvent* MTransferMatrix::getFirstGroup() const
{
    return static_cast<MVirtualGroupEvent*>(groups_.getHead());
}
