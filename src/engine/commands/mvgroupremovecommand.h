// MVGroupRemoveCommand: dissolves the virtual group that holds an event, and restores it on undo.
#pragma once

#include "engine/commands/mcommand.h"
#include "frame/base/fref.h"

class MEvent;
class MGroupEvent;

// Reference-counted like every command; main thread. Holds one reference of its own to the group
// for its whole life (a clone takes one more); the owner's list holds another while the group is
// registered.
class MVGroupRemoveCommand : public MCommand {
    OX_CLASS(MVGroupRemoveCommand, MCommand)
public:
    MVGroupRemoveCommand() = default;
    // The owner's registered group that lists the event, if any.
    MVGroupRemoveCommand(MGroupEvent* owner, MEvent* event);
    MVGroupRemoveCommand(const MVGroupRemoveCommand& other);
    ~MVGroupRemoveCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

    MEvent* getGroup() const { return group_.get(); }

private:
    MGroupEvent* owner_ = nullptr;
    FRef<MEvent> group_;
};
