// Priority and vertical value commands: swap the held value with the event's and announce the
// change of the node that holds it.
#include "engine/commands/mprioritycommand.h"

#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MPriorityCommand, 0)
OX_REGISTER_CLASS(MVerticalCommand, 0)

namespace {

void announce(MDataNode* node, MEvent* event)
{
    if (!node)
        return;
    node->extendRangeToEvent(event, true);
    node->changed(1);
}

} // namespace

void MPriorityCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MPriorityCommand::doIt()
{
    if (!event_) {
        setFlags(kUndoable, false);
        return;
    }
    const int32_t old = event_->getPriority();
    if (getState() == kNew && old == priority_) {
        setFlags(kUndoable, false); // nothing to change, nothing to keep
        return;
    }
    event_->setPriority(priority_);
    announce(node_, event_);
    priority_ = old;
}

bool MPriorityCommand::canUnite(MCommand* next)
{
    auto* other = static_cast<MPriorityCommand*>(next);
    return other->event_ == event_ && other->node_ == node_;
}

void MVerticalCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MVerticalCommand::doIt()
{
    if (!event_) {
        setFlags(kUndoable, false);
        return;
    }
    const int32_t old = event_->getVerticalValue();
    if (getState() == kNew && old == verticalValue_) {
        setFlags(kUndoable, false);
        return;
    }
    event_->setVerticalValue(verticalValue_);
    announce(node_, event_);
    verticalValue_ = old;
}

bool MVerticalCommand::canUnite(MCommand* next)
{
    auto* other = static_cast<MVerticalCommand*>(next);
    return other->event_ == event_ && other->node_ == node_;
}
