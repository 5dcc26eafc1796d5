// PEvent: a play event in seconds, and PEventQueue: a track's time-ordered queue of them.
#pragma once

#include <cstdint>
#include <cstddef>
#include <deque>

class CmObject;

// Reference-counted (the creator holds 1). Made by the players on the transport's threads and
// queued at a track, which holds the queue's references under its queue lock.
class PEvent {
public:
    PEvent() = default;
    PEvent(const PEvent&) = delete;
    PEvent& operator=(const PEvent&) = delete;
    virtual ~PEvent() = default;

    void retain() { ++count_; }
    void release()
    {
        if (--count_ <= 0)
            delete this;
    }

    void setTime(double time) { time_ = time; }
    double getTime() const { return time_; }
    double getEnd() const { return time_ + length; }
    // The start moves by the delta while the end stays.
    void moveStart(double delta)
    {
        time_ += delta;
        length -= delta;
        offset += delta;
    }
    void trimEnd(double delta) { length = length - delta < 0.0 ? 0.0 : length - delta; }

    double length = 0.0;
    double offset = 0.0;
    CmObject* source = nullptr; // not counted
    int32_t chase = 0;
    uint16_t flags = 0;

private:
    double time_ = -1.0;
    int32_t count_ = 1;
};

// Owned by its track; guarded by the track's queue lock.
class PEventQueue {
public:
    PEventQueue() = default;
    PEventQueue(const PEventQueue&) = delete;
    PEventQueue& operator=(const PEventQueue&) = delete;
    ~PEventQueue() { removeAll(); }

    // After the last event whose time is not greater; takes the caller's reference.
    void insert(PEvent* event);
    void removeAll();
    int32_t getCount() const { return int32_t(events_.size()); }
    PEvent* at(int32_t index) const { return events_[size_t(index)]; }

private:
    std::deque<PEvent*> events_;
};
