// The scrub's speed law, its interpolated playback and the hand-over of read windows.
#include "vurovo/scrubber.h"

#include <algorithm>
#include <cmath>

namespace vurovo {

namespace {
// The fastest a scrub moves: four times normal speed either way.
constexpr double kMaxSpeed = 4.0;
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
    target_.store(position);
    reported_.store(position);
    current_.store(-1);
    switchedAt_ = rendered_.load();
    active_.store(true, std::memory_order_release);
    return true;
}

void Scrubber::end() { active_.store(false, std::memory_order_release); }

void Scrubber::setResponse(double response) { response_.store(std::clamp(response, 0.01, 1.0)); }

void Scrubber::render(float* first, float* second, int frames)
{
    const int current = current_.load(std::memory_order_acquire);
    // Each block covers `response` of the way to the target, no faster than kMaxSpeed.
    const double distance = static_cast<double>(target_.load(std::memory_order_relaxed)) - position_;
    const double speed = std::clamp(distance * response_.load(std::memory_order_relaxed) / frames, -kMaxSpeed, kMaxSpeed);
    const Window* window = current >= 0 ? &windows_[current] : nullptr;
    const int64_t start = window ? window->start.load(std::memory_order_relaxed) : -1;
    for (int i = 0; i < frames; ++i) {
        position_ += speed;
        const double at = position_ - static_cast<double>(start);
        const int64_t k = static_cast<int64_t>(std::floor(at));
        if (!window || start < 0 || k < 0 || k + 1 >= kWindowFrames) {
            first[i] = 0;
            if (second)
                second[i] = 0;
            continue;
        }
        const float t = static_cast<float>(at - static_cast<double>(k));
        first[i] = window->samples[0][k] + t * (window->samples[0][k + 1] - window->samples[0][k]);
        if (second)
            second[i] = window->samples[1][k] + t * (window->samples[1][k + 1] - window->samples[1][k]);
    }
    if (position_ < 0)
        position_ = 0;
    reported_.store(static_cast<int64_t>(position_), std::memory_order_relaxed);
    rendered_.fetch_add(1, std::memory_order_release);
}

int Scrubber::windowToFill() const
{
    if (!active())
        return -1;
    const int current = current_.load(std::memory_order_acquire);
    const int64_t centre = target();
    if (current >= 0) {
        // Well inside the window in use (a quarter window of margin on both sides): nothing to read.
        const int64_t start = windows_[current].start.load();
        const int64_t low = std::max<int64_t>(0, centre - kWindowFrames / 4);
        if (low >= start && centre + kWindowFrames / 4 < start + kWindowFrames &&
            reported_.load() >= start && reported_.load() < start + kWindowFrames)
            return -1;
    }
    if (current >= 0 && rendered_.load(std::memory_order_acquire) < switchedAt_ + 2)
        return -1;
    return current == 0 ? 1 : 0;
}

bool Scrubber::claim(Claim& claim)
{
    std::lock_guard lock(fill_);
    if (filling_)
        return false;
    const int window = windowToFill();
    if (window < 0)
        return false;
    filling_ = true;
    claim = {window, std::max<int64_t>(0, target() - kWindowFrames / 2), session_, channel_, stereo_, feeder_};
    return true;
}

void Scrubber::publish(int window, int64_t start)
{
    windows_[window].start.store(start, std::memory_order_relaxed);
    current_.store(window, std::memory_order_release);
    switchedAt_ = rendered_.load(std::memory_order_acquire);
}

} // namespace vurovo
