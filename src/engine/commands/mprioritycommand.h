// MPriorityCommand and MVerticalCommand: an event's priority or vertical value changed in place.
#pragma once

#include "engine/commands/mcommand.h"

class MDataNode;
class MEvent;

// Reference-counted command, main thread; holds no references to its event and node. Swaps the
// held value with the event's on every do and undo; successive changes of one event unite.
class MPriorityCommand : public MCommand {
    OX_CLASS(MPriorityCommand, MCommand)
public:
    explicit MPriorityCommand(MEvent* event = nullptr, MDataNode* node = nullptr, int32_t priority = 0)
        : event_(event), node_(node), priority_(priority)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }
    bool canUnite(MCommand* next) override;

    int32_t getValue() const { return priority_; }

private:
    MEvent* event_;
    MDataNode* node_;
    int32_t priority_;
};

// Reference-counted command, main thread, like the priority command; also the base of commands that
// change a vertical value with more to it (a note's pitch).
class MVerticalCommand : public MCommand {
    OX_CLASS(MVerticalCommand, MCommand)
public:
    explicit MVerticalCommand(MEvent* event = nullptr, MDataNode* node = nullptr, int32_t verticalValue = 0)
        : event_(event), node_(node), verticalValue_(verticalValue)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }
    bool canUnite(MCommand* next) override;

    int32_t getValue() const { return verticalValue_; }

protected:
    MEvent* event_;
    MDataNode* node_;
    int32_t verticalValue_;
};
