// Moves of an event inside its node and between nodes; each do swaps the held values with the
// event's, so undo is the same step.
#include "engine/commands/mmovecommand.h"

#include "engine/commands/mwriteaccess.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MMoveInsideCommand, 0)
OX_REGISTER_CLASS(MMoveCommand, 0)
OX_REGISTER_CLASS(MSimpleMoveCommand, 0)

void MMoveInsideCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MMoveInsideCommand::doIt()
{
    if (getState() == kNew && event_ && event_->getStart() == start_ && event_->getPriority() == priority_ &&
        (verticalValue_ < 0 || event_->getVerticalValue() == verticalValue_)) {
        setFlags(kUndoable, false); // already there: nothing to keep
        return;
    }
    MWriteAccess access(node_);
    if (!access || !event_ || !access->remove(event_)) {
        setFlags(kUndoable, false);
        return;
    }
    node_->setFlags(MDataNode::kEventsChanged);
    const double oldStart = event_->getStart();
    const int32_t oldVertical = verticalValue_ >= 0 ? event_->getVerticalValue() : kKeepVertical;
    const int32_t oldPriority = event_->getPriority();
    event_->setStart(start_);
    if (verticalValue_ >= 0)
        event_->setVerticalValue(verticalValue_);
    event_->setPriority(priority_);
    access->insert(event_);
    start_ = oldStart;
    verticalValue_ = oldVertical;
    priority_ = oldPriority;
}

bool MMoveInsideCommand::canUnite(MCommand* next)
{
    auto* other = static_cast<MMoveInsideCommand*>(next);
    return other->event_ == event_ && other->node_ == node_;
}

void MMoveCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes) {
        if (targetNode_)
            nodes->add(targetNode_);
        if (sourceNode_)
            nodes->add(sourceNode_);
    }
    if (events && event_)
        events->add(event_);
}

bool MMoveCommand::move(MDataNode* from, MDataNode* to)
{
    MWriteAccess target(to);
    MWriteAccess source(from == to ? nullptr : from);
    MAccessor* out = from == to ? target.get() : source.get();
    if (!target || !out || !event_ || !out->remove(event_))
        return false;
    const double oldStart = event_->getStart();
    const int32_t oldPriority = event_->getPriority();
    event_->setStart(start_);
    event_->setPriority(priority_);
    if (!target->insert(event_)) {
        // Refused by the target: back into the node it came from rather than lost.
        event_->setStart(oldStart);
        event_->setPriority(oldPriority);
        out->insert(event_);
        return false;
    }
    start_ = oldStart;
    priority_ = oldPriority;
    source.reset();
    return true;
}

void MMoveCommand::doIt()
{
    if (!move(sourceNode_, targetNode_))
        setFlags(kUndoable, false);
}

void MMoveCommand::undo() { move(targetNode_, sourceNode_); }

void MSimpleMoveCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MSimpleMoveCommand::doIt()
{
    if (getState() == kNew && event_ && event_->getStart() == start_) {
        setFlags(kUndoable, false);
        return;
    }
    MWriteAccess access(node_);
    if (!access || !event_ || !access->remove(event_)) {
        setFlags(kUndoable, false);
        return;
    }
    node_->setFlags(MDataNode::kEventsChanged);
    const double oldStart = event_->getStart();
    event_->setStart(start_);
    access->insert(event_);
    start_ = oldStart;
}

bool MSimpleMoveCommand::canUnite(MCommand* next)
{
    auto* other = static_cast<MSimpleMoveCommand*>(next);
    return other->event_ == event_ && other->node_ == node_;
}
