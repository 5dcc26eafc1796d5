// MSetTempoCommand and MTempoTypeCommand: the two small undoable changes of one tempo event, its
// tempo and whether it jumps or ramps to it.
#pragma once

#include <cstdint>

#include "engine/commands/mcommand.h"

class MTempoEvent;
class MTempoTrackNode;

// Reference-counted command, main thread; holds no references: the history keeps the tempo track
// (and with it its node and events) alive while the command can be undone. Swaps the held tempo
// with the event's, so do, undo and redo are one operation.
class MSetTempoCommand : public MCommand {
    OX_CLASS(MSetTempoCommand, MCommand)
public:
    // The tempo is clamped to the tempo track's range, so no command can store a tempo the map refuses.
    explicit MSetTempoCommand(MTempoEvent* event = nullptr, MTempoTrackNode* node = nullptr, float bpm = 0.0f);

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    // The tempo the next do applies.
    float getValue() const { return bpm_; }

private:
    MTempoEvent* event_;
    MTempoTrackNode* node_;
    float bpm_;
};

// Reference-counted command, main thread; swaps the held function (0 jump, 1 ramp) with the event's.
class MTempoTypeCommand : public MCommand {
    OX_CLASS(MTempoTypeCommand, MCommand)
public:
    explicit MTempoTypeCommand(MTempoEvent* event = nullptr, MTempoTrackNode* node = nullptr, int32_t function = 0)
        : event_(event), node_(node), function_(function)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    int32_t getValue() const { return function_; }

private:
    MTempoEvent* event_;
    MTempoTrackNode* node_;
    int32_t function_;
};
