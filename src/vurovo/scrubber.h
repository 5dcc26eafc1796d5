// Scrubbing: the preview channels play around a target position at a speed that follows it, from
// windows of samples the disk side reads along the way from the scrub's position toward the target.
#pragma once

#include "vurovo/vurovo.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace vurovo {

// Owned by the engine. Started and ended on the main thread; the engine thread renders it; the disk
// side fills a window the engine cannot be reading (see claim and complete).
class Scrubber {
public:
    static constexpr int kWindowFrames = 1 << 17;

    // Main thread, under the engine's configuration lock.
    bool start(int channel, bool stereo, int64_t position, SM_Feeder feeder);
    void end();
    bool active() const { return active_.load(std::memory_order_acquire); }
    int channel() const { return channel_; }
    bool stereo() const { return stereo_; }
    SM_Feeder feeder() const { return feeder_; }

    // Any thread: where to go, and where the scrub is now.
    void setTarget(int64_t position) { target_.store(position, std::memory_order_relaxed); }
    int64_t target() const { return target_.load(std::memory_order_relaxed); }
    int64_t position() const { return reported_.load(std::memory_order_relaxed); }
    void setResponse(double response);
    double response() const { return response_.load(std::memory_order_relaxed); }

    // Engine thread: one block of the scrub channels (second may be null for a mono scrub). Each
    // sample comes from whichever published window holds its position.
    void render(float* first, float* second, int frames);

    // Filling a window, by one filler at a time (the disk thread or an offline render), in two steps
    // so that the feeder runs without any lock of ours: claim a window and its start (false when the
    // windows already hold the way ahead or another filler is at work), ask the feeder, then write the
    // samples with `write` called under the fill lock; it is dropped when the scrub restarted between.
    struct Claim {
        int window = -1;
        int64_t start = 0;
        uint64_t session = 0;
        int channel = 0;
        bool stereo = false;
        SM_Feeder feeder = nullptr;
        uint64_t blocks = 0; // the engine's block count when the window was withdrawn
    };
    bool claim(Claim& claim);
    // Whether a filler is between claim and complete.
    bool filling()
    {
        std::lock_guard lock(fill_);
        return filling_;
    }
    template <typename Write>
    void complete(const Claim& claim, Write&& write)
    {
        std::lock_guard lock(fill_);
        filling_ = false;
        if (claim.session != session_)
            return;
        // A block that began before the window was withdrawn may still read it: let it end first.
        if (claim.blocks & 1)
            while (blocks_.load() == claim.blocks)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        Window& window = windows_[claim.window];
        write(window.samples[0].get(), claim.stereo ? window.samples[1].get() : nullptr);
        window.start.store(claim.start);
    }

private:
    struct Window {
        std::unique_ptr<float[]> samples[2];
        std::atomic<int64_t> start{-1}; // first position held, -1 while not to be read
    };

    std::atomic<bool> active_{false};
    int channel_ = 0;
    bool stereo_ = false;
    SM_Feeder feeder_ = nullptr;
    std::atomic<int64_t> target_{0};
    std::atomic<int64_t> reported_{0};
    std::atomic<double> response_{0.2};
    double position_ = 0;                  // engine thread
    int reading_ = -1;                     // engine thread: the window the last sample came from
    Window windows_[2];
    // Raised at the start and at the end of every rendered block: odd while a block runs. Together
    // with withdrawing a window before writing it, the filler knows when no block can read it.
    std::atomic<uint64_t> blocks_{0};
    std::mutex fill_;                      // one filler at a time; start() waits for it
    bool filling_ = false;                 // under fill_
    uint64_t session_ = 0;                 // under fill_: raised by every start
};

} // namespace vurovo
