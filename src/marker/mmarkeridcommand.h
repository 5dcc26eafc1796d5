// MMarkerIdCommand: the undoable renumbering of a marker; a number taken by another marker of the
// same kind swaps the two numbers.
#pragma once

#include <cstdint>

#include "engine/commands/mcommand.h"

class MMarkerEvent;
class PMarkerDevice;

// Reference-counted command, main thread; holds no references to its marker or device. Each
// execution leaves the marker's previous number in the command, so undo is the same step again.
class MMarkerIdCommand : public MCommand {
    OX_CLASS(MMarkerIdCommand, MCommand)
public:
    MMarkerIdCommand() = default;
    MMarkerIdCommand(MMarkerEvent* marker, PMarkerDevice* device, int32_t id);

    // The marker track's node and the marker.
    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    // Sets the number, or swaps with an editable marker that has it; anything else changes
    // nothing and keeps the command out of the history.
    void doIt() override;
    void undo() override { doIt(); }

    int32_t getId() const { return id_; }
    bool isRange() const { return range_; }

private:
    MMarkerEvent* marker_ = nullptr; // not counted
    PMarkerDevice* device_ = nullptr; // not counted
    int32_t id_ = 0;
    bool range_ = false;
};
