// MTempoTrackAccessor: the array accessor of a tempo node that derives the new times of the map
// when a writing access ends.
#pragma once

#include "engine/commands/marrayaccessor.h"

class MTempoTrackNode;

// Made by MTempoTrackNode::createAccessor for one access on the main thread (readers on any thread),
// released by the caller. Modes as for every array accessor: 0 read under the root's read lock, 1
// write under its write lock with one announcement at the end, 2 write without either, 3 read
// without lock.
class MTempoTrackAccessor : public MArrayAccessor {
    OX_CLASS(MTempoTrackAccessor, MArrayAccessor)
public:
    explicit MTempoTrackAccessor(MTempoTrackNode* node = nullptr, int32_t mode = kRead);
    // Before the lock is released: the times, then the new map.
    ~MTempoTrackAccessor() override;

    // Tempo events only; after the events at the same position.
    bool insert(MEvent* event) override;

    // Derives the times of all events from their tempi and positions and publishes the map.
    void recomputeTimes();
};
