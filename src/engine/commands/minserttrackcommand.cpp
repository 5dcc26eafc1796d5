// Track commands: insert, remove and move a track at a position in a track list.
#include "engine/commands/minserttrackcommand.h"

#include "engine/commands/minsertcommand.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklistaccessor.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MInsertTrackCommand, 0)
OX_REGISTER_CLASS(MRemoveTrackCommand, 0)
OX_REGISTER_CLASS(MMoveTrackCommand, 0)

namespace {

// Before the track now at the index, or at the end when there is none.
bool insertAt(MAccessor* accessor, MEvent* track, int32_t index)
{
    MEvent* anchor = index >= 0 ? accessor->getAt(index) : nullptr;
    if (anchor && accessor->isKindOf<MTrackListAccessor>())
        return static_cast<MTrackListAccessor*>(accessor)->insertBefore(anchor, track);
    return accessor->insert(track);
}

} // namespace

void mRenumberTracks(MRoot* root)
{
    if (root)
        root->renumberTracks();
}

MInsertTrackCommand::MInsertTrackCommand(const MInsertTrackCommand& other)
    : MCommand(other), event_(other.event_), node_(other.node_), index_(other.index_), inserted_(other.inserted_)
{
    if (ownsEvent())
        event_->retain();
}

MInsertTrackCommand::~MInsertTrackCommand()
{
    if (ownsEvent())
        event_->release();
}

bool MInsertTrackCommand::ownsEvent() const { return event_ && (getFlags() & kOwnsObjects) && !inserted_; }

void MInsertTrackCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MInsertTrackCommand::doIt()
{
    if (getFlags() & kMakeUniqueName) {
        setFlags(kMakeUniqueName, false);
        if (node_)
            mMakeUniqueName(node_->getRoot(), event_);
    }
    MWriteAccess access(node_);
    if (!access || !event_ || !insertAt(access.get(), event_, index_)) {
        setFlags(kUndoable, false);
        return;
    }
    inserted_ = true;
    access.reset();
    mRenumberTracks(node_->getRoot());
}

void MInsertTrackCommand::undo()
{
    if (!inserted_)
        return;
    MWriteAccess access(node_);
    if (access && access->remove(event_))
        inserted_ = false;
}

MRemoveTrackCommand::MRemoveTrackCommand(const MRemoveTrackCommand& other)
    : MCommand(other), event_(other.event_), node_(other.node_), index_(other.index_), removed_(other.removed_)
{
    if (ownsEvent())
        event_->retain();
}

MRemoveTrackCommand::~MRemoveTrackCommand()
{
    if (ownsEvent())
        event_->release();
}

bool MRemoveTrackCommand::ownsEvent() const { return event_ && (getFlags() & kOwnsObjects) && removed_; }

void MRemoveTrackCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MRemoveTrackCommand::doIt()
{
    MWriteAccess access(node_);
    if (!access || !event_) {
        setFlags(kUndoable, false);
        return;
    }
    MRoot* root = node_->getRoot();
    if (root && root->getNode())
        root->getNode()->setFlags(MDataNode::kEventsChanged);
    const int32_t index = access->indexOf(event_);
    if (index < 0 || !access->remove(event_)) {
        setFlags(kUndoable, false); // not in the list: nothing to undo, nothing owned
        return;
    }
    index_ = index;
    removed_ = true;
}

void MRemoveTrackCommand::undo()
{
    if (!removed_)
        return;
    MWriteAccess access(node_);
    if (!access || !insertAt(access.get(), event_, index_))
        return;
    removed_ = false;
    access.reset();
    if (MRoot* root = node_->getRoot()) {
        if (root->getNode())
            root->getNode()->setFlags(MDataNode::kEventsChanged);
        mRenumberTracks(root);
    }
}

void MMoveTrackCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MMoveTrackCommand::doIt()
{
    MDataNode* current = event_ ? event_->getParentNode() : nullptr;
    if (!current || !node_) {
        setFlags(kUndoable, false);
        return;
    }
    MWriteAccess source(current);
    MWriteAccess otherTarget(node_ == current ? nullptr : node_);
    MAccessor* target = node_ == current ? source.get() : otherTarget.get();
    if (!source || !target) {
        setFlags(kUndoable, false);
        return;
    }
    const int32_t index = source->indexOf(event_);
    if (index < 0 || !source->remove(event_)) {
        setFlags(kUndoable, false);
        return;
    }
    if (!insertAt(target, event_, index_)) {
        // Back where it was rather than lost.
        insertAt(source.get(), event_, index);
        setFlags(kUndoable, false);
        return;
    }
    current->setFlags(MDataNode::kEventsChanged);
    node_->setFlags(MDataNode::kEventsChanged);
    MRoot* root = current->getRoot();
    if (root && root->getNode())
        root->getNode()->setFlags(MDataNode::kEventsChanged);
    otherTarget.reset();
    source.reset();
    mRenumberTracks(root);
    node_ = current;
    index_ = index;
}

void MMoveTrackCommand::undo() { doIt(); }
