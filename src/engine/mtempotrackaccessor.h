// MTempoTrackAccessor: the accessor of a tempo node: the root's lock for its life, an index over the
// sorted events, and the new times of the map when a writing access ends.
#pragma once

#include "engine/commands/maccessor.h"

class MTempoTrackNode;

// Made by MTempoTrackNode::createAccessor for one access on the main thread (mode 0 and 3 readers
// on any thread), released by the caller. Modes: 0 read under the root's read lock, 1 write under
// its write lock with one announcement at the end, 2 write without either, 3 read without lock.
class MTempoTrackAccessor : public MAccessor {
    OX_CLASS(MTempoTrackAccessor, MAccessor)
public:
    explicit MTempoTrackAccessor(MTempoTrackNode* node = nullptr, int32_t mode = kRead);
    MTempoTrackAccessor(const MTempoTrackAccessor& other);
    MTempoTrackAccessor& operator=(const MTempoTrackAccessor&) = delete;
    ~MTempoTrackAccessor() override;

    bool isAtEnd() override;
    MEvent* getNext() override;
    MEvent* getPrevious() override;
    MEvent* getCurrent() override;
    void setCurrent(MEvent* event) override;
    void toFirst() override;
    void toLast() override;
    // The last event at or before the position (the first of several at one position); the first
    // event when all lie after it.
    void seekTime(double time) override;
    bool removeCurrent() override;
    // Hands the node's reference back to the caller.
    bool remove(MEvent* event) override;
    // Takes over the caller's reference; after the events at the same position.
    bool insert(MEvent* event) override;
    bool contains(MEvent* event) override;
    int32_t indexOf(MEvent* event) override;
    MEvent* getAt(int32_t index) override;
    int32_t count() override;
    bool removeAll() override;

    // Positions on an index (clamped to the events; past the end without events).
    void setIndex(int32_t index);
    int32_t getIndex() const { return index_; }
    MTempoTrackNode* getNode() const { return node_; }
    // Derives the times of all events from their tempi and positions and publishes the map.
    void recomputeTimes();

private:
    void lock();
    void unlock();
    bool writes() const { return mode_ == kWrite || mode_ == kWriteUnlocked; }

    MTempoTrackNode* node_; // not counted: the caller keeps the node alive
    int32_t index_ = 0;     // the current event; count() means past the end
    bool locked_ = false;
};
