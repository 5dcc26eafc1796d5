// Tempo maps for the tempo tests: building a track from a table of points.
#pragma once

#include <vector>

#include "engine/mtempotrackevent.h"
#include "frame/base/cmobject.h"

struct TempoPointSpec {
    double position;
    float bpm;
    int32_t function;
};

// A track whose first event (at 0) has the first listed tempo, the others inserted in one write.
MTempoTrackEvent* makeTempoTrack(const std::vector<TempoPointSpec>& points);
