// The scrub's speed law, its interpolated playback and the hand-over of read windows.
#include "vurovo/scrubber.h"

#include <algorithm>
#include <cmath>

namespace vurovo {

namespace {
// The fastest a scrub moves: four times normal speed either way.
constexpr double kMaxSpeed = 4.0;
// Room kept on both sides of the way ahead: more than one block's travel at the fastest speed.
constexpr int64_t kMargin = 4 * 4096;
// How far ahead of the position toward the target the windows must reach.
constexpr int64_t kReach = Scrubber::kWindowFrames / 4;

bool holds(int64_t start, int64_t first, int64_t last)
{
    return start >= 0 && first >= start && last < start + Scrubber::kWindowFrames;
}
}

bool Scrubber::start(int channel, bool stereo, int64_t position, SM_Feeder feeder)
{
    if (channel < 0 || position < 0 || !feeder)
        return false;
    std::lock_guard lock(fill_);
    ++session_;
    for (auto& window : windows_) {
        for (auto& lane : window.samples)
            if (!lane)
                lane = std::make_unique<float[]>(kWindowFrames);
        window.start.store(-1);
    }
    channel_ = channel;
    stereo_ = stereo;
    feeder_ = feeder;
    position_ = static_cast<double>(position);
    reading_ = -1;
    target_.store(position);
    reported_.store(position);
    active_.store(true, std::memory_order_release);
    return true;
}

void Scrubber::end() { active_.store(false, std::memory_order_release); }

void Scrubber::setResponse(double response) { response_.store(std::clamp(response, 0.01, 1.0)); }

void Scrubber::render(float* first, float* second, int frames)
{
    blocks_.fetch_add(1); // odd: the window starts read below stay readable until the block ends
    const int64_t starts[2] = {windows_[0].start.load(), windows_[1].start.load()};
    // Each block covers `response` of the way to the target, no faster than kMaxSpeed.
    const double distance = static_cast<double>(target_.load(std::memory_order_relaxed)) - position_;
    const double speed = std::clamp(distance * response_.load(std::memory_order_relaxed) / frames, -kMaxSpeed, kMaxSpeed);
    int w = reading_;
    for (int i = 0; i < frames; ++i) {
        position_ = std::max(0.0, position_ + speed);
        const int64_t k = static_cast<int64_t>(std::floor(position_));
        if (w < 0 || !holds(starts[w], k, k + 1))
            w = holds(starts[0], k, k + 1) ? 0 : holds(starts[1], k, k + 1) ? 1 : -1;
        if (w < 0) { // the disk side has not read this far: only when it is too slow
            first[i] = 0;
            if (second)
                second[i] = 0;
            continue;
        }
        const int64_t at = k - starts[w];
        const float t = static_cast<float>(position_ - static_cast<double>(k));
        const float* a = windows_[w].samples[0].get();
        first[i] = a[at] + t * (a[at + 1] - a[at]);
        if (second) {
            const float* b = windows_[w].samples[1].get();
            second[i] = b[at] + t * (b[at + 1] - b[at]);
        }
    }
    reading_ = w;
    reported_.store(static_cast<int64_t>(position_), std::memory_order_relaxed);
    blocks_.fetch_add(1);
}

bool Scrubber::claim(Claim& claim)
{
    std::lock_guard lock(fill_);
    if (filling_ || !active())
        return false;
    // The way ahead: from the position toward the target, as far as kReach, with a margin each side.
    const int64_t position = reported_.load();
    const int64_t ahead = position + std::clamp(target() - position, -kReach, kReach);
    const int64_t low = std::max<int64_t>(0, std::min(position, ahead) - kMargin);
    const int64_t high = std::max(position, ahead) + kMargin;
    const int64_t starts[2] = {windows_[0].start.load(), windows_[1].start.load()};
    if (holds(starts[0], low, high) || holds(starts[1], low, high))
        return false;
    // The window that does not hold the position is rewritten, so the engine goes on with the other;
    // when both or neither hold it, the one lagging behind on the way ahead.
    const bool hold0 = holds(starts[0], position, position + 1);
    const bool hold1 = holds(starts[1], position, position + 1);
    const int window = hold0 != hold1 ? (hold0 ? 1 : 0) : ((ahead >= position) == (starts[0] < starts[1]) ? 0 : 1);
    windows_[window].start.store(-1);
    filling_ = true;
    claim = {window, std::max<int64_t>(0, (low + high) / 2 - kWindowFrames / 2), session_, channel_, stereo_, feeder_,
             blocks_.load()};
    return true;
}

} // namespace vurovo
