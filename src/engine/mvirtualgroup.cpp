// Virtual group nodes: members kept in step with their grouped flag, and the stored form.
#include "engine/mvirtualgroup.h"

#include "engine/mevent.h"
#include "engine/mvnodeaccessor.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(MVirtualGroup, 0)

namespace {

// The smallest object slot an archive writes: a member count above what that allows is damage.
constexpr int64_t kVirtualGroupMinSlotSize = 4;

} // namespace

MVirtualGroup::MVirtualGroup(const char* name) : MDataNode(name) { members_.ownership = CmOwnership::kShared; }

MVirtualGroup::MVirtualGroup(const MVirtualGroup& other) : MDataNode(other)
{
    members_.ownership = CmOwnership::kShared;
    members_.appendAll(other.members_);
}

MVirtualGroup::~MVirtualGroup() { members_.removeAll(); }

int32_t MVirtualGroup::countEvents() const { return members_.getCount(); }

MEvent* MVirtualGroup::getEventAt(int32_t index) const
{
    return index >= 0 && index < members_.getCount() ? static_cast<MEvent*>(members_.at(index)) : nullptr;
}

MAccessor* MVirtualGroup::createAccessor(int32_t mode) { return new MVNodeAccessor(this, mode); }

bool MVirtualGroup::insertEvent(MEvent* event)
{
    if (!event || (event->getFlags() & MEvent::kVirtualGroupMember))
        return false;
    if (!members_.append(event))
        return false;
    event->setFlag(MEvent::kVirtualGroupMember, true);
    return true;
}

bool MVirtualGroup::removeEvent(MEvent* event)
{
    if (!containsEvent(event))
        return false;
    // Unmarked before the group's reference goes: that may be the last one.
    event->setFlag(MEvent::kVirtualGroupMember, false);
    return members_.removeObject(event);
}

bool MVirtualGroup::containsEvent(const MEvent* event) const { return event && members_.containsObject(event); }

bool MVirtualGroup::writeTo(FArchive& archive)
{
    return MDataNode::writeTo(archive) && members_.writeTo(archive) && archive.error == 0;
}

// The member list in the list's own record (mode, count, shared objects); the stored mode is not
// trusted: the group always retains its members.
bool MVirtualGroup::readFrom(FArchive& archive)
{
    if (!MDataNode::readFrom(archive))
        return false;
    FStream* stream = archive.stream;
    int16_t mode = 0;
    int32_t count = 0;
    if (!stream->readInt16(&mode) || !stream->readLong(&count) || count < 0 ||
        int64_t(count) * kVirtualGroupMinSlotSize > fBytesLeft(*stream))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CmObject* object = archive.refuseEnclosing(archive.readObject("MEvent", true));
        if (!object)
            return false;
        auto* member = static_cast<MEvent*>(object);
        // An event listed twice, or already in another group, joins only once.
        insertEvent(member);
        member->release();
    }
    return archive.error == 0;
}
