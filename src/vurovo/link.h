// The system link: packets, MIDI events and time code carried between computers in the low bits of
// one hardware output and read back from one hardware input.
#pragma once

#include "vurovo/linkframing.h"
#include "vurovo/spscring.h"
#include "vurovo/timecodefollower.h"
#include "vurovo/vurovo.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace vurovo {

class Engine;

// Owned by the engine. Settings and writes come from any thread; process runs on the engine thread
// and neither allocates nor waits: writers queue whole frames, received ones go to the callbacks.
class Link {
public:
    // The word the engine puts first in every delivered packet (never 0: the program's ring takes
    // 0 as its wrap marker).
    static constexpr uint32_t kPacketWord = 0x5A4C4E4B;

    Link();

    std::atomic<bool> active{false};
    std::atomic<bool> online{false};
    std::atomic<bool> transmitTimecode{true};
    std::atomic<int> inputPort{0};
    std::atomic<int> outputPort{0};
    std::atomic<int> bitWidth{1};
    std::atomic<int> timeOffset{0};

    // Take effect at once: a call to the callback replaced (or removed) has ended when they return,
    // so its user value may go.
    void setReceiver(SM_LinkPacketCallback callback, void* user);
    void setEventReceiver(SM_LinkEventCallback callback, void* user);
    // Queue a frame for the next station; false when the link is off, the data is bad or the
    // queue is full.
    bool writePacket(const void* payload, int length, int type, int origin, int flags);
    bool writeEvent(double samplePosition, double sampleRate, const uint8_t* message, bool running);
    // Forgets frames in flight and what time code said (the link switched on or off).
    void restart() { restarts_.fetch_add(1); }

    // Engine thread, once per block: reads the input port, writes the output port, and raises the
    // time code flags on the engine when online.
    void process(Engine& engine, const float* const* inputs, int inputCount, float* const* outputs,
                 int outputCount, int frames, int64_t position, bool rolling, int sampleRate) noexcept;

private:
    struct Frame {
        int size = 0;
        int generation = 0; // the switch count when it was written
        uint8_t bytes[kMaxLinkFrame];
    };

    bool queue(const uint8_t* bytes, int size);
    void deliver(Engine& engine, const uint8_t* frame, int size, int sampleRate) noexcept;
    int nextSampleBits(int width) noexcept;
    void waitForDelivery() const;
    // Drops queued frames written before the last switch this block has seen.
    void dropStaleFrames() noexcept;

    std::mutex writers_;                    // serialises the writing threads, never the engine thread
    SpscRing<Frame> outgoing_{64};
    std::atomic<SM_LinkPacketCallback> packetCallback_{nullptr};
    std::atomic<void*> packetUser_{nullptr};
    std::atomic<SM_LinkEventCallback> eventCallback_{nullptr};
    std::atomic<void*> eventUser_{nullptr};
    std::atomic<int> restarts_{0};
    std::atomic<int> delivering_{0};        // the engine thread is inside a callback

    // Engine thread only.
    LinkEncoder encoder_;
    LinkDecoder decoder_;
    TimecodeFollower follower_;
    int seenRestarts_ = -1;
    int64_t sinceTimecode_ = 0;
    bool lastSentRolling_ = false;
    int64_t lastSentPosition_ = -1;
    uint32_t delivered_ = 0;
    uint8_t timecodeFrame_[32];
    uint8_t packet_[32 + kMaxLinkPayload];
};

} // namespace vurovo
