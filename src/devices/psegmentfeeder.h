// PSegmentFeeder: turns a source of possibly overlapping events (the parts of an audio or video
// track) into segments that never overlap; where events overlap the higher layer sounds, and an
// event interrupted by a shorter winner goes on after it.
#pragma once

#include <cstdint>

#include "devices/peventqueue.h"

// Where the feeder takes its events from, in time order.
class PEventSource {
public:
    virtual ~PEventSource() = default;
    // The event after the given one (the first for null), retained for the caller; null at the end.
    virtual PEvent* nextEvent(PEvent* after) = 0;
};

// Owned by the output port that embeds it, used on that port's thread. The source is not owned.
class PSegmentFeeder {
public:
    explicit PSegmentFeeder(PEventSource* source);
    PSegmentFeeder(const PSegmentFeeder&) = delete;
    PSegmentFeeder& operator=(const PSegmentFeeder&) = delete;
    virtual ~PSegmentFeeder();

    // The next segment (a new event owned by the caller), or null when the source is exhausted.
    virtual PEvent* nextSegment();
    // Back to the source's start: nothing queued, nothing emitted.
    virtual void reset();

protected:
    // A new segment of the concrete kind for an event; its times are set by the feeder.
    virtual PEvent* createSegment(PEvent* event) = 0;

private:
    // Queues events until n are queued or the source ends.
    void fill(int32_t n);
    // The next event with what earlier segments covered cut off its start; null at the end.
    PEvent* popNext();
    // Queues what of p sounds again after a winner ending at `end`.
    void queueTail(PEvent* p, double end);
    // A segment of p up to the end; p's reference is used up.
    PEvent* emit(PEvent* p, double end);

    PEventQueue queue_;
    PEvent* lastFetched_ = nullptr; // retained
    PEventSource* source_;
    double position_ = -1.0; // the end of the last segment; negative: none yet
};
