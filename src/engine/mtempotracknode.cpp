// The tempo node: copies, accessors, and the publication of the map snapshot.
#include "engine/mtempotracknode.h"

#include <vector>

#include "engine/mtempoevent.h"
#include "engine/mtempotrackaccessor.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MTempoTrackNode, 0)

MTempoTrackNode::MTempoTrackNode() : map_(std::make_shared<const MTempoMap>()) {}

MTempoTrackNode::MTempoTrackNode(const MTempoTrackNode& other) : MArrayNode(other) { recomputeTimes(); }

MAccessor* MTempoTrackNode::createAccessor(int32_t mode) { return new MTempoTrackAccessor(this, mode); }

void MTempoTrackNode::recomputeTimes()
{
    MEventArray& events = getEvents();
    std::vector<MTempoPoint> points;
    points.reserve(size_t(events.getCount()));
    for (int32_t i = 0; i < events.getCount(); ++i)
        points.push_back(static_cast<MTempoEvent*>(events.eventAt(i))->getPoint());
    auto map = std::make_shared<const MTempoMap>(std::move(points));
    for (int32_t i = 0; i < events.getCount(); ++i)
        static_cast<MTempoEvent*>(events.eventAt(i))->setTime(map->at(i).time);
    map_.store(std::move(map), std::memory_order_release);
}
