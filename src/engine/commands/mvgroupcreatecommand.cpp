// Group creation: the new virtual group, its members and their announcement.
#include "engine/commands/mvgroupcreatecommand.h"

#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mgroupevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"

OX_REGISTER_CLASS(MVGroupCreateCommand, 0)

namespace mvgroup {

void announceMembers(MEvent* group)
{
    MAccessor* accessor = group ? group->createNodeAccessor(MAccessor::kRead) : nullptr;
    if (!accessor)
        return;
    std::vector<MEvent*> members;
    while (MEvent* member = accessor->getNext())
        members.push_back(member);
    // The read lock is given back before the holding nodes announce.
    accessor->release();
    for (MEvent* member : members) {
        if (MDataNode* parent = member->getParentNode()) {
            parent->extendRangeToEvent(member, false);
            parent->changed(1);
        }
    }
}

bool registerGroup(MGroupEvent* owner, MEvent* group)
{
    if (!owner || !group || !owner->addVirtualGroup(group))
        return false;
    group->retain();
    return true;
}

bool unregisterGroup(MGroupEvent* owner, MEvent* group)
{
    if (!owner || !group || !owner->removeVirtualGroup(group))
        return false;
    group->release();
    return true;
}

void collectMembers(MEvent* group, CmContainer* events)
{
    if (!group || !events)
        return;
    if (MAccessor* accessor = group->createNodeAccessor(MAccessor::kRead)) {
        while (MEvent* member = accessor->getNext())
            events->add(member);
        accessor->release();
    }
    events->add(group);
}

} // namespace mvgroup

MVGroupCreateCommand::MVGroupCreateCommand(MGroupEvent* owner) : owner_(owner) {}

MVGroupCreateCommand::MVGroupCreateCommand(const MVGroupCreateCommand& other)
    : MCommand(other), owner_(other.owner_), group_(other.group_), name_(other.name_)
{
    for (int32_t i = 0; i < other.candidates_.getCount(); ++i)
        candidates_.add(other.candidates_.at(i));
}

MVGroupCreateCommand::~MVGroupCreateCommand() = default;

void MVGroupCreateCommand::addEvent(MEvent* event)
{
    if (event && !candidates_.containsObject(event))
        candidates_.add(event);
}

void MVGroupCreateCommand::collectObjects(CmContainer*, CmContainer* events)
{
    mvgroup::collectMembers(group_.get(), events);
}

MEvent* MVGroupCreateCommand::makeGroup()
{
    FClassRegistry* registry = FClassRegistry::get();
    CmObject* object = registry ? registry->createObject("MVirtualGroupEvent") : nullptr;
    if (object && !object->isKindOf<MEvent>()) {
        object->release();
        return nullptr;
    }
    return static_cast<MEvent*>(object);
}

void MVGroupCreateCommand::doIt()
{
    if (!group_) {
        if (candidates_.getCount() == 0 || !owner_) {
            setFlags(kUndoable, false);
            return;
        }
        MEvent* group = makeGroup();
        if (!group) {
            setFlags(kUndoable, false);
            return;
        }
        if (!name_.empty())
            group->setName(name_.c_str());
        if (!mvgroup::registerGroup(owner_, group)) {
            group->release();
            setFlags(kUndoable, false);
            return;
        }
        group_ = FRef<MEvent>::adopt(group); // the command's own reference
        if (MDataNode* node = group_->getNode()) {
            // Refused events (null, or members of another registered group) are left out.
            for (int32_t i = 0; i < candidates_.getCount(); ++i)
                node->insertEvent(static_cast<MEvent*>(candidates_.at(i)));
        }
        candidates_.removeAll();
    } else {
        mvgroup::registerGroup(owner_, group_.get());
    }
    mvgroup::announceMembers(group_.get());
}

void MVGroupCreateCommand::undo()
{
    if (!group_)
        return;
    mvgroup::announceMembers(group_.get());
    mvgroup::unregisterGroup(owner_, group_.get());
}
