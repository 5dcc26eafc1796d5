// MTempoTrackEditMethods: the range edits of a project's tempo track, which keep the tempo curve
// around the edited span by copying and bridging tempo events instead of splitting them.
#pragma once

#include "engine/meventeditmethods.h"

// One shared instance, made on the first edit-methods query of a tempo track and kept until the
// end of the run; stateless, main thread. The operations only add commands to the builder.
class MTempoTrackEditMethods : public MEventEditMethods {
public:
    static MTempoTrackEditMethods& getInstance();

    // Repeats the curve that followed the insertion point inside the new span, moves the later
    // events by the span and closes and reopens the tempo at the span's end.
    bool insertSilence(MCommandBuilder& builder, MContext* context, double at, double length, bool testOnly,
                       bool keepLocal, MAccessor* accessor) override;
    // Removes the events inside the span, moves the later ones back and joins the tempo at the
    // span's start with the tempo that was in force at its end.
    bool deleteTime(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                    bool keepLocal, MAccessor* accessor) override;
    bool deleteOverlaps() override { return false; }
};
