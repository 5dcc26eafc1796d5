// Mute and edit lock commands, each working under a write accessor of the event's node.
#include "engine/commands/mmutecommand.h"

#include "engine/commands/mwriteaccess.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MMuteCommand, 0)
OX_REGISTER_CLASS(MEditLockCommand, 0)

void MMuteCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MMuteCommand::doIt()
{
    MWriteAccess access(node_);
    if (!access || !event_) {
        setFlags(kUndoable, false);
        return;
    }
    // The state it had is what undo brings back, whatever the caller assumed it to be.
    const bool old = event_->isMuted();
    if (getState() == kNew && old == muted_) {
        setFlags(kUndoable, false);
        return;
    }
    node_->extendRangeToEvent(event_, true);
    event_->setMuted(muted_);
    muted_ = old;
}

void MEditLockCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

uint16_t MEditLockCommand::getLocks(const MEvent* event)
{
    const uint16_t flags = event->getFlags();
    return uint16_t((flags & MEvent::kPositionLocked ? kPosition : 0) | (flags & MEvent::kSizeLocked ? kSize : 0) |
                    (flags & MEvent::kOthersLocked ? kOthers : 0));
}

void MEditLockCommand::doIt()
{
    MWriteAccess access(node_);
    if (!access || !event_) {
        setFlags(kUndoable, false);
        return;
    }
    node_->extendRangeToEvent(event_, false);
    const uint16_t old = getLocks(event_);
    if (old == locks_) {
        setFlags(kUndoable, false); // already so: no undo entry
        return;
    }
    event_->setFlag(MEvent::kPositionLocked, locks_ & kPosition);
    event_->setFlag(MEvent::kSizeLocked, locks_ & kSize);
    event_->setFlag(MEvent::kOthersLocked, locks_ & kOthers);
    locks_ = old;
}
