// The distinct move: moves and removals of one node's events applied through one write access, so
// that no event is in the node while the others change place.
#include "timeedit/editors/mdistinctmovecommand.h"

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MDistinctMoveCommand, 0)

void MDistinctMoveCommand::addRemovedEvent(MEvent* event)
{
    if (event)
        removed_.push_back({fRetain(event), false});
}

void MDistinctMoveCommand::setMove(MEvent* event, double start, int32_t vertical)
{
    if (event)
        moves_.push_back({event, start, vertical});
}

void MDistinctMoveCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes && node_)
        nodes->add(node_);
    if (!events)
        return;
    for (const Removed& removed : removed_)
        events->add(removed.event.get());
    for (const Move& move : moves_)
        events->add(move.event);
}

void MDistinctMoveCommand::applyMoves(MAccessor& accessor)
{
    for (const Move& move : moves_)
        accessor.remove(move.event);
    for (Move& move : moves_) {
        const double oldStart = move.event->getStart();
        const int32_t oldVertical = move.vertical >= 0 ? move.event->getVerticalValue() : kKeepVertical;
        move.event->setStart(move.start);
        if (move.vertical >= 0)
            move.event->setVerticalValue(move.vertical);
        accessor.insert(move.event);
        move.start = oldStart;
        move.vertical = oldVertical;
    }
}

void MDistinctMoveCommand::doIt()
{
    MWriteAccess access(node_);
    if (!access) {
        setFlags(kUndoable, false); // the macro drops it
        return;
    }
    node_->setFlags(MDataNode::kEventsChanged);
    for (Removed& removed : removed_) {
        removed.out = access->remove(removed.event.get());
        if (removed.out)
            removed.event->release(); // the node's reference: ours keeps the event
    }
    applyMoves(*access.get());
}

void MDistinctMoveCommand::undo()
{
    MWriteAccess access(node_);
    if (!access)
        return;
    node_->setFlags(MDataNode::kEventsChanged);
    applyMoves(*access.get());
    for (Removed& removed : removed_) {
        if (!removed.out)
            continue;
        removed.event->retain(); // the node's reference again
        access->insert(removed.event.get());
        removed.out = false;
    }
}
