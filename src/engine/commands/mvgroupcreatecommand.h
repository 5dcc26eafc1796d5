// MVGroupCreateCommand: makes a virtual group of a list of events and takes it back on undo.
#pragma once

#include <string>

#include "collect/cmlinkedlist.h"
#include "engine/commands/mcommand.h"
#include "frame/base/fref.h"

class MEvent;
class MGroupEvent;

// Reference-counted like every command; main thread. Holds one reference of its own to the group
// from the first do on (a clone takes one more), and the owner's list holds another while the
// group is registered, so the group is released exactly once by each holder.
class MVGroupCreateCommand : public MCommand {
    OX_CLASS(MVGroupCreateCommand, MCommand)
public:
    explicit MVGroupCreateCommand(MGroupEvent* owner = nullptr);
    MVGroupCreateCommand(const MVGroupCreateCommand& other);
    ~MVGroupCreateCommand() override;

    // Adds an event to group, once; the list is read by the first do.
    void addEvent(MEvent* event);

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

    MEvent* getGroup() const { return group_.get(); }
    // The name the new group gets (copies of a group keep the source group's name).
    void setGroupName(const char* name) { name_ = name ? name : ""; }
    int32_t countCandidates() const { return candidates_.getCount(); }

protected:
    // A new, empty virtual group event (one reference for the caller); null when the class is
    // not available.
    virtual MEvent* makeGroup();

private:
    CmLinkedList candidates_; // mode 0: not counted
    MGroupEvent* owner_ = nullptr;
    FRef<MEvent> group_;
    std::string name_;
};

// The steps shared by the two group commands.
namespace mvgroup {
// Every node holding a member takes the member's range and announces a change.
void announceMembers(MEvent* group);
// Registers the group with the owner; the list takes a reference of its own.
bool registerGroup(MGroupEvent* owner, MEvent* group);
// Takes the group out of the owner's list and drops the list's reference.
bool unregisterGroup(MGroupEvent* owner, MEvent* group);
void collectMembers(MEvent* group, CmContainer* events);
} // namespace mvgroup
