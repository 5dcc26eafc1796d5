// MTempoTrackNode: the nameless array node that holds a tempo map's events sorted by position, and
// the immutable snapshot of the map through which every thread converts.
#pragma once

#include <atomic>
#include <memory>

#include "engine/commands/marraynode.h"
#include "engine/mtempomap.h"

// Reference-counted; owned by its tempo track event. Its events are changed only through tempo
// accessors on the main thread; the snapshot may be read from any thread.
class MTempoTrackNode : public MArrayNode {
    OX_CLASS(MTempoTrackNode, MArrayNode)
public:
    MTempoTrackNode();
    // Copies of the other's events.
    MTempoTrackNode(const MTempoTrackNode& other);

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
    std::atomic<std::shared_ptr<const MTempoMap>> map_;
};
