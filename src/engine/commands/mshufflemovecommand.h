// MShuffleMoveCommand: shifts every event of a node that starts at or after a reference event's
// start by one delta; the moves are chosen when the command is first done.
#pragma once

#include "engine/commands/mmacrocommand.h"

class MDataNode;
class MEvent;

// Reference-counted like every command; main thread. Neither the node nor the reference event is
// counted: both outlive the edit that holds the command.
class MShuffleMoveCommand : public MMacroCommand {
    OX_CLASS(MShuffleMoveCommand, MMacroCommand)
public:
    MShuffleMoveCommand() = default;
    MShuffleMoveCommand(MDataNode* node, MEvent* reference, double delta, bool includeReference);
    MShuffleMoveCommand(const MShuffleMoveCommand& other) = default;

    void doIt() override;

    double getDelta() const { return delta_; }
    bool includesReference() const { return includeReference_; }

private:
    MDataNode* node_ = nullptr;
    double delta_ = 0.0;
    MEvent* reference_ = nullptr;
    bool includeReference_ = false;
    bool gathered_ = false; // the moves are chosen once, on the first do
};

