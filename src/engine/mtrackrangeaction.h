// MTrackRangeAction and its four kinds: one range edit (insert silence, delete time, delete range,
// split) applied through the edit methods of every track of an event tree, as an event walk.
#pragma once

#include <cstdint>

#include "engine/meventwalk.h"

class MCommandBuilder;

// Built on the stack by its user for one walk, on the main thread; the builder is borrowed. Walk
// the node that holds the tracks (the root's or a folder's) with it, then read the result.
class MTrackRangeAction : public MEventVisitor {
public:
    MTrackRangeAction(MCommandBuilder& builder, double from, double length, bool testOnly, bool option)
        : builder_(builder), from_(from), length_(length), testOnly_(testOnly), option_(option)
    {
    }

    // Descends into the track list, passes over what is not a track, and applies the edit to each
    // track in a child context. An edit-locked track, a refusal in perform mode or a change found
    // in test mode stops the walk.
    int32_t visit(MEvent* event, MContext* context) override;
    // The edit on one track: the answer of the track event's edit methods.
    virtual bool apply(MContext* trackContext) = 0;

    // Test mode: true when some track would change. Perform mode: true when every track built its
    // commands.
    bool getResult() const { return result_; }

protected:
    MCommandBuilder& builder_;
    double from_;
    double length_;
    bool testOnly_;
    bool result_ = false;
    bool option_; // keep local (insert silence, delete time), force (delete range), selected only (split)
};

class MInsertSilenceAction : public MTrackRangeAction {
public:
    using MTrackRangeAction::MTrackRangeAction;
    bool apply(MContext* trackContext) override;
};

class MDeleteTimeAction : public MTrackRangeAction {
public:
    using MTrackRangeAction::MTrackRangeAction;
    bool apply(MContext* trackContext) override;
};

class MDeleteRangeAction : public MTrackRangeAction {
public:
    using MTrackRangeAction::MTrackRangeAction;
    bool apply(MContext* trackContext) override;
};

class MSplitRangeAction : public MTrackRangeAction {
public:
    using MTrackRangeAction::MTrackRangeAction;
    bool apply(MContext* trackContext) override;
};
