// The tempo and signature interfaces the transport converts with while no project lends it its
// own: a steady 120 quarter notes per minute in 4/4.
#pragma once

#include <atomic>

#include "transport/ttempotrack.h"

// Made by the global transport and shared with every musical domain built from it. The count is
// interlocked: domains are copied on the main thread and on the transport's timer thread.
class TDefaultTempoTrack : public TTempoTrack {
    OX_CLASS(TDefaultTempoTrack, TTempoTrack)
public:
    TDefaultTempoTrack() = default;
    TDefaultTempoTrack(const TDefaultTempoTrack&) : TTempoTrack() {}

    static constexpr double kTicksPerSecond = 960.0; // 480 ticks a quarter, two quarters a second

    double musicalToSeconds(double ticks) const override { return ticks / kTicksPerSecond; }
    double secondsToMusical(double seconds) const override { return seconds * kTicksPerSecond; }
    float getTempo(double) const override { return 120.0f; }
    float getTempoAtSeconds(double) const override { return 120.0f; }

    void retain() override { count_.fetch_add(1, std::memory_order_relaxed); }
    void release() override;
    int32_t getRetainCount() const override { return count_.load(std::memory_order_acquire); }

private:
    std::atomic<int32_t> count_{1};
};

// 4/4 from the start, shared and counted like the default tempo.
class TDefaultSignatureTrack : public TSignatureTrack {
    OX_CLASS(TDefaultSignatureTrack, TSignatureTrack)
public:
    TDefaultSignatureTrack() = default;
    TDefaultSignatureTrack(const TDefaultSignatureTrack&) : TSignatureTrack() {}

    double getBarLength(double) const override { return 1920.0; }

    void retain() override { count_.fetch_add(1, std::memory_order_relaxed); }
    void release() override;
    int32_t getRetainCount() const override { return count_.load(std::memory_order_acquire); }

private:
    std::atomic<int32_t> count_{1};
};
