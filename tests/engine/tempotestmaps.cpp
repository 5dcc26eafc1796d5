// Building tempo tracks for the tempo tests.
#include "tempotestmaps.h"

#include "engine/commands/maccessor.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fref.h"

MTempoTrackEvent* makeTempoTrack(const std::vector<TempoPointSpec>& points)
{
    auto* track = new MTempoTrackEvent(points.empty() ? 120.0f : points[0].bpm);
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getTempoNode()->createAccessor(MAccessor::kWrite));
    for (size_t i = 1; i < points.size(); ++i)
        accessor->insert(new MTempoEvent(points[i].position, points[i].bpm, points[i].function));
    return track;
}
