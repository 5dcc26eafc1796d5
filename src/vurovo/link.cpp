// Link frames in and out of the samples of the link ports, and what they carry.
#include "vurovo/link.h"

#include "vurovo/engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace vurovo {

namespace {

enum FrameKind : uint8_t { kPacketFrame = 1, kEventFrame = 2, kTimecodeFrame = 3 };

constexpr float kFullScale = 8388608.0f; // 24-bit samples

template <typename T>
void put(uint8_t*& at, T value)
{
    std::memcpy(at, &value, sizeof value); // this machine's order is little-endian, as the link's
    at += sizeof value;
}

template <typename T>
T get(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Marks the engine thread as inside a callback (the counter is raised before the callback is read).
struct Delivering {
    explicit Delivering(std::atomic<int>& count) : count_(count) { count_.fetch_add(1); }
    ~Delivering() { count_.fetch_sub(1); }
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;
    std::atomic<int>& count_;
};

} // namespace

Link::Link()
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "link frames are little-endian");
}

void Link::waitForDelivery() const
{
    while (delivering_.load() != 0)
        std::this_thread::yield();
}

void Link::setReceiver(SM_LinkPacketCallback callback, void* user)
{
    packetCallback_.store(nullptr);
    waitForDelivery();
    packetUser_.store(user);
    packetCallback_.store(callback);
}

void Link::setEventReceiver(SM_LinkEventCallback callback, void* user)
{
    eventCallback_.store(nullptr);
    waitForDelivery();
    eventUser_.store(user);
    eventCallback_.store(callback);
}

bool Link::queue(const uint8_t* bytes, int size)
{
    std::lock_guard lock(writers_);
    Frame* frame = outgoing_.back();
    if (!frame)
        return false;
    frame->size = size;
    frame->generation = restarts_.load();
    std::memcpy(frame->bytes, bytes, static_cast<size_t>(size));
    outgoing_.commit();
    return true;
}

bool Link::writePacket(const void* payload, int length, int type, int origin, int flags)
{
    if (!active.load() || length < 0 || length > kMaxLinkPayload || (length > 0 && !payload))
        return false;
    uint8_t bytes[kMaxLinkFrame];
    uint8_t* at = bytes;
    put<uint8_t>(at, kPacketFrame);
    put<int32_t>(at, type);
    put<int32_t>(at, origin);
    put<int32_t>(at, flags);
    put<uint32_t>(at, static_cast<uint32_t>(length));
    if (length > 0)
        std::memcpy(at, payload, static_cast<size_t>(length));
    return queue(bytes, static_cast<int>(at - bytes) + length);
}

bool Link::writeEvent(double samplePosition, double sampleRate, const uint8_t* message, bool running)
{
    if (!active.load() || !message || !(sampleRate > 0) || !std::isfinite(samplePosition))
        return false;
    uint8_t bytes[32];
    uint8_t* at = bytes;
    put<uint8_t>(at, kEventFrame);
    put<double>(at, samplePosition);
    put<double>(at, sampleRate);
    std::memcpy(at, message, 4);
    at += 4;
    put<uint8_t>(at, running ? 1 : 0);
    return queue(bytes, static_cast<int>(at - bytes));
}

void Link::deliver(Engine& engine, const uint8_t* frame, int size, int sampleRate) noexcept
{
    switch (frame[0]) {
    case kPacketFrame: {
        if (size < 17)
            return;
        const uint32_t length = get<uint32_t>(frame + 13);
        if (length > static_cast<uint32_t>(kMaxLinkPayload) || size != 17 + static_cast<int>(length))
            return;
        const Delivering scope(delivering_);
        SM_LinkPacketCallback callback = packetCallback_.load();
        if (!callback)
            return;
        // The packet as the program reads it: a 32-byte header, then the payload.
        std::memset(packet_, 0, 32);
        const uint32_t word = kPacketWord;
        const uint32_t sequence = ++delivered_;
        std::memcpy(packet_ + 0, &word, 4);
        std::memcpy(packet_ + 4, &sequence, 4);
        std::memcpy(packet_ + 8, &length, 4);
        std::memcpy(packet_ + 12, frame + 9, 4);  // the writer's flags
        std::memcpy(packet_ + 20, frame + 5, 4);  // origin
        std::memcpy(packet_ + 24, frame + 1, 4);  // type
        std::memcpy(packet_ + 32, frame + 17, length);
        callback(packet_, packetUser_.load(std::memory_order_relaxed));
        return;
    }
    case kEventFrame: {
        if (size != 22)
            return;
        const Delivering scope(delivering_);
        SM_LinkEventCallback callback = eventCallback_.load();
        if (!callback)
            return;
        const double position = get<double>(frame + 1);
        const double rate = get<double>(frame + 9);
        // The sender's position in this engine's samples; -1 (at once) stays.
        const double here = position < 0 || !(rate > 0) ? -1.0 : std::floor(position * sampleRate / rate);
        callback(here, frame + 17, frame[21], eventUser_.load(std::memory_order_relaxed));
        return;
    }
    case kTimecodeFrame: {
        if (size != 18)
            return;
        const bool rolling = frame[1] != 0;
        const double rate = get<double>(frame + 10);
        const int64_t sent = get<int64_t>(frame + 2);
        const int64_t position = rate > 0 ? static_cast<int64_t>(std::llround(sent * (sampleRate / rate))) : sent;
        const int flags = follower_.update(rolling, position);
        if (online.load(std::memory_order_relaxed))
            engine.timecodeReceived(position, flags);
        return;
    }
    default:
        return;
    }
}

void Link::dropStaleFrames() noexcept
{
    while (const Frame* frame = outgoing_.front()) {
        if (frame->generation >= seenRestarts_)
            return;
        outgoing_.pop();
    }
}

int Link::nextSampleBits(int width) noexcept
{
    int value = 0;
    for (int b = 0; b < width; ++b)
        value = value << 1 | encoder_.nextBit();
    return value;
}

void Link::process(Engine& engine, const float* const* inputs, int inputCount, float* const* outputs,
                   int outputCount, int frames, int64_t position, bool rolling, int sampleRate) noexcept
{
    const int restarts = restarts_.load(std::memory_order_acquire);
    const bool on = active.load(std::memory_order_relaxed);
    if (restarts != seenRestarts_ || !on) {
        seenRestarts_ = restarts;
        encoder_.reset();
        decoder_.reset();
        follower_.reset();
        lastSentPosition_ = -1;
        sinceTimecode_ = 0;
    }
    if (!on) {
        // What was written before the link went off does not go out when it comes back. A frame
        // written since it came back on (a switch this block has not seen yet) is kept.
        dropStaleFrames();
        return;
    }
    const int width = std::clamp(bitWidth.load(std::memory_order_relaxed), 1, 24);
    const int mask = static_cast<int>((1u << width) - 1);

    const int in = inputPort.load(std::memory_order_relaxed);
    if (inputs && in >= 0 && in < inputCount && inputs[in]) {
        const float* samples = inputs[in];
        for (int i = 0; i < frames; ++i) {
            const int value = static_cast<int>(std::lrintf(samples[i] * kFullScale)) & mask;
            for (int b = width - 1; b >= 0; --b)
                if (const int size = decoder_.push((value >> b) & 1))
                    deliver(engine, decoder_.frame(), size, sampleRate);
        }
    }

    // Time code: on every change and a few times a second, ahead of queued frames.
    sinceTimecode_ += frames;
    bool timecodeDue = online.load(std::memory_order_relaxed) && transmitTimecode.load(std::memory_order_relaxed) &&
                       (rolling != lastSentRolling_ || (!rolling && position != lastSentPosition_) ||
                        sinceTimecode_ >= sampleRate / 4);
    const int out = outputPort.load(std::memory_order_relaxed);
    if (!outputs || out < 0 || out >= outputCount || !outputs[out])
        return;
    float* samples = outputs[out];
    for (int i = 0; i < frames; ++i) {
        if (encoder_.idle()) {
            if (timecodeDue) {
                const int64_t now = rolling ? position + i : position;
                uint8_t* at = timecodeFrame_;
                put<uint8_t>(at, kTimecodeFrame);
                put<uint8_t>(at, rolling ? 1 : 0);
                put<int64_t>(at, now + timeOffset.load(std::memory_order_relaxed));
                put<double>(at, static_cast<double>(sampleRate));
                encoder_.load(timecodeFrame_, static_cast<int>(at - timecodeFrame_));
                lastSentRolling_ = rolling;
                lastSentPosition_ = position;
                sinceTimecode_ = 0;
                timecodeDue = false;
            } else {
                dropStaleFrames();
                // A frame of a later switch waits for the block that sees it, so that the reset
                // that switch brings never cuts it off.
                const Frame* frame = outgoing_.front();
                if (frame && frame->generation == seenRestarts_) {
                    encoder_.load(frame->bytes, frame->size);
                    outgoing_.pop();
                }
            }
        }
        const int value = nextSampleBits(width);
        int sample;
        if (width == 1) {
            // Audio keeps its upper 23 bits; the lowest carries the link.
            sample = std::clamp(static_cast<int>(std::lrintf(samples[i] * kFullScale)), -8388608, 8388607);
            sample = (sample & ~1) | value;
        } else {
            // Wide: the port carries link data only, as a 24-bit word of which the low bits count.
            sample = width == 24 && (value & 0x800000) ? value - 0x1000000 : value;
        }
        samples[i] = static_cast<float>(sample) / kFullScale;
    }
}

} // namespace vurovo
