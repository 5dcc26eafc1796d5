// MTempoTrackNode: the nameless node that holds a tempo map's events sorted by position, and the
// immutable snapshot of the map through which every thread converts.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/mdatanode.h"
#include "engine/mtempomap.h"

class MTempoEvent;

// Reference-counted; owned by its tempo track event. Its events are changed only through tempo
// accessors on the main thread; the snapshot may be read from any thread.
class MTempoTrackNode : public MDataNode {
    OX_CLASS(MTempoTrackNode, MDataNode)
public:
    MTempoTrackNode();
    // Copies of the other's events.
    MTempoTrackNode(const MTempoTrackNode& other);
    ~MTempoTrackNode() override;

    int32_t countEvents() const override { return int32_t(events_.size()); }
    MEvent* getEventAt(int32_t index) const override;
    MAccessor* createAccessor(int32_t mode) override;
    // Tempo events enter and leave only through accessors.
    bool insertEvent(MEvent*) override { return false; }
    bool removeEvent(MEvent*) override { return false; }

    // The current map; a writing accessor replaces it, never changes it, so a reader on another
    // thread keeps a consistent map for as long as it holds the pointer.
    std::shared_ptr<const MTempoMap> getMap() const { return map_.load(std::memory_order_acquire); }
    // Derives every event's time from the events and publishes the new map.
    void recomputeTimes();

private:
    friend class MTempoTrackAccessor;

    std::vector<MTempoEvent*> events_; // sorted by position; one reference each
    std::atomic<std::shared_ptr<const MTempoMap>> map_;
};
