// MShuffleMoveVCommand: shifts every event of a node that starts at or after a time by one delta,
// except the events listed as excluded; the moves are chosen when the command is first done.
#pragma once

#include "collect/cmlinkedlist.h"
#include "engine/commands/mmacrocommand.h"

class MDataNode;
class MEvent;

// Reference-counted like every command; main thread. Neither the node nor the excluded events are
// counted.
class MShuffleMoveVCommand : public MMacroCommand {
    OX_CLASS(MShuffleMoveVCommand, MMacroCommand)
public:
    MShuffleMoveVCommand() = default;
    MShuffleMoveVCommand(MDataNode* node, double fromTime, double delta, MEvent* excluded);
    MShuffleMoveVCommand(const MShuffleMoveVCommand& other);

    void doIt() override;

    // Events added before the first do are not shifted.
    CmLinkedList& getExcluded() { return excluded_; }
    double getFromTime() const { return fromTime_; }
    double getDelta() const { return delta_; }

private:
    MDataNode* node_ = nullptr;
    double fromTime_ = 0.0;
    double delta_ = 0.0;
    CmLinkedList excluded_; // mode 0: not counted
    bool gathered_ = false; // the moves are chosen once, on the first do
};
