// Group removal: the group leaves its owner's list and comes back on undo.
#include "engine/commands/mvgroupremovecommand.h"

#include "engine/commands/mvgroupcreatecommand.h"
#include "engine/mevent.h"
#include "engine/mgroupevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MVGroupRemoveCommand, 0)

MVGroupRemoveCommand::MVGroupRemoveCommand(MGroupEvent* owner, MEvent* event)
    : owner_(owner), group_(owner && event ? owner->findChildHolding(event) : nullptr)
{
    if (group_)
        group_->retain();
}

MVGroupRemoveCommand::MVGroupRemoveCommand(const MVGroupRemoveCommand& other)
    : MCommand(other), owner_(other.owner_), group_(other.group_)
{
    if (group_)
        group_->retain();
}

MVGroupRemoveCommand::~MVGroupRemoveCommand()
{
    if (group_)
        group_->release();
}

void MVGroupRemoveCommand::collectObjects(CmContainer*, CmContainer* events)
{
    mvgroup::collectMembers(group_, events);
}

void MVGroupRemoveCommand::doIt()
{
    if (!group_ || !mvgroup::unregisterGroup(owner_, group_)) {
        setFlags(kUndoable, false);
        return;
    }
    mvgroup::announceMembers(group_);
}

void MVGroupRemoveCommand::undo()
{
    if (!group_)
        return;
    mvgroup::registerGroup(owner_, group_);
    mvgroup::announceMembers(group_);
}
