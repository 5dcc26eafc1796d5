// PMidiSink: where a MIDI generator hands its stamped messages (an output port's queue), and
// PMidiLoopback, an in-process sink that keeps what it received so that a reader or a test can
// take it back.
#pragma once

#include <array>
#include <cstdint>

#include "devices/pmidievent.h"

// Called from the transport's timer thread: an implementation queues without allocating or waiting.
class PMidiSink {
public:
    virtual ~PMidiSink() = default;
    // False when the message could not be queued (the queue is full); the sender goes on.
    virtual bool send(const PMidiEvent& event) = 0;
};

// A fixed-size store of received messages; messages past its capacity are dropped and counted.
class PMidiLoopback : public PMidiSink {
public:
    static constexpr int32_t kCapacity = 4096;

    bool send(const PMidiEvent& event) override
    {
        if (count_ >= kCapacity) {
            ++dropped_;
            return false;
        }
        events_[static_cast<size_t>(count_++)] = event;
        return true;
    }
    int32_t size() const { return count_; }
    int32_t dropped() const { return dropped_; }
    const PMidiEvent& at(int32_t index) const { return events_[static_cast<size_t>(index)]; }
    void clear()
    {
        count_ = 0;
        dropped_ = 0;
    }

private:
    std::array<PMidiEvent, kCapacity> events_{};
    int32_t count_ = 0;
    int32_t dropped_ = 0;
};
