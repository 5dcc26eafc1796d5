// PSegmentFeeder: turns a source of possibly overlapping events (the parts of an audio or video
// track) into segments that never overlap; where events overlap the higher layer sounds, and an
// event interrupted by a shorter winner goes on after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/pevent.h"

// Where the feeder takes its events from, in time order.
class PEventSource {
public:
    virtual ~PEventSource() = default;
    // The event after the given one (the first for null), retained for the caller; null at the end.
    virtual PEvent* nextEvent(PEvent* after) = 0;
};

// Owned by the output port that embeds it, used on that port's thread. The source is not owned.
//
// Of the events sounding at a time, the one with the highest layer wins, then the highest order,
// then the one that started last (the later from the source where they start together). A segment
// runs from where its event starts winning to where it stops: its end, or the start of a later
// event that outranks it.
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
    // An event the feeder holds (the source's reference), with its times and rank read once.
    struct Held {
        PEvent* event;
        double start, end;
        int64_t rank; // layer, then order
    };

    // Takes the source's next event into the waiting events; false at the source's end.
    bool fetch();
    // Moves the waiting events that have started by `time` to the sounding ones.
    void startBy(double time);
    // The sounding event that wins at `time`, null when none sounds; lets go of those that have
    // ended by then.
    const Held* winnerAt(double time);
    // The best of the sounding events from index `first` on that have not ended by `time`.
    const Held* bestSince(size_t first, double time) const;
    // Where the winner stops sounding: its end, or the start of the first later event that
    // outranks it.
    double stopOf(const Held& winner);
    // The feeder's reference to an event it is done with.
    void drop(PEvent* event);

    // Fetched and not started by the position, in start order from waitingFirst_; the space of
    // the started ones is taken back now and then. Both lists keep the room they grew to.
    std::vector<Held> waiting_;
    size_t waitingFirst_ = 0;
    std::vector<Held> sounding_; // started, not ended; in the order they were fetched
    PEvent* lastFetched_ = nullptr; // what the source is asked to follow
    bool lastFetchedDropped_ = false; // its reference is kept for the source only
    PEventSource* source_;
    double position_ = 0.0; // the end of the last segment
    bool positioned_ = false; // a segment was emitted, or the first start was seen
    bool interrupted_ = false; // the last segment's event was cut short by a later one
};
