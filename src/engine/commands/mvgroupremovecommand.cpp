// Group removal: the group leaves its owner's list and comes back on undo.
#include "engine/commands/mvgroupremovecommand.h"

#include "engine/commands/mvgroupcreatecommand.h"
#include "engine/mevent.h"
#include "engine/mgroupevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MVGroupRemoveCommand, 0)

MVGroupRemoveCommand::MVGroupRemoveCommand(MGroupEvent* owner, MEvent* event)
    : owner_(owner), group_(FRef<MEvent>::retain(owner && event ? owner->findChildHolding(event) : nullptr))
{
}

MVGroupRemoveCommand::MVGroupRemoveCommand(const MVGroupRemoveCommand& other)
    : MCommand(other), owner_(other.owner_), group_(other.group_)
{
}

MVGroupRemoveCommand::~MVGroupRemoveCommand() = default;

void MVGroupRemoveCommand::collectObjects(CmContainer*, CmContainer* events)
{
    mvgroup::collectMembers(group_.get(), events);
}

void MVGroupRemoveCommand::doIt()
{
    if (!group_ || !mvgroup::unregisterGroup(owner_, group_.get())) {
        setFlags(kUndoable, false);
        return;
    }
    mvgroup::announceMembers(group_.get());
}

void MVGroupRemoveCommand::undo()
{
    if (!group_)
        return;
    mvgroup::registerGroup(owner_, group_.get());
    mvgroup::announceMembers(group_.get());
}
