// TRefClock: the straight line that ties song time to the clock time the transport runs on: at the
// clock time referenceOrigin the song was at timeOrigin, and each song second takes rate seconds.
#pragma once

#include <atomic>

#include "frame/base/cmobject.h"

// Reference-counted; the global transport owns one. Set when the transport starts or locates (on
// the requesting or the timer thread) and read by any thread: each member is one atomic value.
class TRefClock : public FShared {
    OX_CLASS(TRefClock, FShared)
public:
    explicit TRefClock(double referenceOrigin = 0.0, double timeOrigin = 0.0);
    TRefClock(const TRefClock& other);

    virtual double getReferenceOrigin() const { return referenceOrigin_.load(std::memory_order_acquire); }
    virtual void setReferenceOrigin(double clock) { referenceOrigin_.store(clock, std::memory_order_release); }
    virtual double getTimeOrigin() const { return timeOrigin_.load(std::memory_order_acquire); }
    virtual void setTimeOrigin(double time) { timeOrigin_.store(time, std::memory_order_release); }
    virtual double getRate() const { return rate_.load(std::memory_order_acquire); }
    virtual void setRate(double rate) { rate_.store(rate, std::memory_order_release); }
    // Song time to the clock time at which it plays, and clock time to song time. Nothing is
    // clamped; a rate of 0 is never set.
    virtual double toReference(double time) const;
    virtual double toTime(double clock) const;

private:
    std::atomic<double> referenceOrigin_;
    std::atomic<double> timeOrigin_;
    std::atomic<double> rate_{1.0};
};
