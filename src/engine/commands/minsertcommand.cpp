// Inserting an event into a node and removing it, with the event's reference following it.
#include "engine/commands/minsertcommand.h"

#include <cstring>

#include "collect/cmlinkedlist.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MInsertCommand, 0)
OX_REGISTER_CLASS(MRemoveCommand, 0)

namespace {

void addTo(CmContainer* list, CmObject* object)
{
    if (list && object)
        list->add(object);
}

} // namespace

void mMakeUniqueName(MRoot* root, MEvent* event)
{
    if (root && event && event != root)
        root->makeUniqueName(event);
}

MInsertCommand::MInsertCommand(const MInsertCommand& other) : MCommand(other), event_(other.event_), node_(other.node_)
{
    if (ownsEvent())
        event_->retain();
}

MInsertCommand::~MInsertCommand()
{
    if (ownsEvent())
        event_->release();
}

bool MInsertCommand::ownsEvent() const
{
    // A refused insertion leaves the event outside the model even when done.
    return event_ && (getFlags() & kOwnsObjects) && (getState() != kDone || (getFlags() & kFailed));
}

void MInsertCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    addTo(nodes, node_);
    addTo(events, event_);
}

void MInsertCommand::doIt()
{
    if (getFlags() & kMakeUniqueName) {
        setFlags(kMakeUniqueName, false);
        if (node_)
            mMakeUniqueName(node_->getRoot(), event_);
    }
    MWriteAccess access(node_);
    if (!access || !event_) {
        setFlags(kUndoable, false);
        return;
    }
    if (!access->insert(event_)) {
        // Still outside the model: nothing to undo, and the event stays ours.
        setFlags(kUndoable, false);
        setFlags(kFailed, true);
    }
}

void MInsertCommand::undo()
{
    MWriteAccess access(node_);
    if (access && event_)
        access->remove(event_);
}

MRemoveCommand::MRemoveCommand(const MRemoveCommand& other) : MCommand(other), event_(other.event_), node_(other.node_)
{
    if (ownsEvent())
        event_->retain();
}

MRemoveCommand::~MRemoveCommand()
{
    if (ownsEvent())
        event_->release();
}

bool MRemoveCommand::ownsEvent() const
{
    return event_ && (getFlags() & kOwnsObjects) && getState() == kDone;
}

void MRemoveCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    addTo(nodes, node_);
    addTo(events, event_);
}

void MRemoveCommand::doIt()
{
    MWriteAccess access(node_);
    if (!access || !event_) {
        setFlags(kUndoable, false);
        return;
    }
    // Refused: the event stays in the model, so it is not ours and there is nothing to undo.
    if (!access->remove(event_))
        setFlags(kOwnsObjects | kUndoable, false);
}

void MRemoveCommand::undo()
{
    MWriteAccess access(node_);
    if (access && event_)
        access->insert(event_);
}
