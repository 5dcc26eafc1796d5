// The tempo node: its sorted events, copies, and the publication of the map snapshot.
#include "engine/mtempotracknode.h"

#include "engine/mtempoevent.h"
#include "engine/mtempotrackaccessor.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MTempoTrackNode, 0)

MTempoTrackNode::MTempoTrackNode() : map_(std::make_shared<const MTempoMap>()) {}

MTempoTrackNode::MTempoTrackNode(const MTempoTrackNode& other) : MDataNode(other)
{
    events_.reserve(other.events_.size());
    for (MTempoEvent* event : other.events_) {
        auto* copy = new MTempoEvent(*event);
        copy->setParentNode(this);
        events_.push_back(copy);
    }
    recomputeTimes();
}

MTempoTrackNode::~MTempoTrackNode()
{
    for (MTempoEvent* event : events_) {
        event->setParentNode(nullptr);
        event->release();
    }
}

MEvent* MTempoTrackNode::getEventAt(int32_t index) const
{
    return index >= 0 && size_t(index) < events_.size() ? events_[size_t(index)] : nullptr;
}

MAccessor* MTempoTrackNode::createAccessor(int32_t mode) { return new MTempoTrackAccessor(this, mode); }

void MTempoTrackNode::recomputeTimes()
{
    std::vector<MTempoPoint> points;
    points.reserve(events_.size());
    for (MTempoEvent* event : events_)
        points.push_back(event->getPoint());
    auto map = std::make_shared<const MTempoMap>(std::move(points));
    for (size_t i = 0; i < events_.size(); ++i)
        events_[i]->setTime(map->at(int32_t(i)).time);
    map_.store(std::move(map), std::memory_order_release);
}
