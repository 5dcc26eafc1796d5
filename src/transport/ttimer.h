// TTimer: the thread that wakes the transport's clock every 20 ms, sampling a millisecond clock
// time before each tick.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "frame/base/cmobject.h"

class TClock;
class TTimerThread;

// Owned by its clock (or by whoever made it); started, stopped and destroyed on the main thread,
// ticking its target on its own thread. Stopping always joins the thread, so no tick can reach a
// target after stop or the destructor returned; neither may be called from the timer's own tick.
class TTimer : public CmObject {
    OX_CLASS(TTimer, CmObject)
public:
    // The interval between ticks, whatever period is asked for.
    static constexpr int32_t kTickMilliseconds = 20;

    explicit TTimer(TClock* target = nullptr, double period = 0.02);
    // Same target and period, not running.
    TTimer(const TTimer& other);
    ~TTimer() override;

    // The timer made last and not yet destroyed; null when none.
    static TTimer* getCurrent();

    // Calls the target's tick while running.
    virtual void tick();
    virtual bool setTarget(TClock* target);
    // Starts the thread when not running; always true.
    virtual bool start();
    // Ends the thread and waits for it; always true.
    virtual bool stop();
    virtual bool setStamp(double stamp);
    // Restarts a running timer with the new period; always true.
    virtual bool setPeriod(double seconds);
    virtual double getPeriod() const { return period_.load(std::memory_order_relaxed); }
    // 20 ms in nanoseconds once a period was set, 0 before.
    virtual double getTickInterval() const { return tickInterval_; }
    virtual double getStamp() const { return stamp_; }
    // The clock time sampled before the last tick, in seconds (whole milliseconds).
    virtual double getClockTime() const { return clockNanoseconds_.load(std::memory_order_acquire) / 1e9; }
    bool isRunning() const { return running_.load(std::memory_order_acquire); }

    // "UpdatePriority" lowers the thread to normal priority; every message answers 1.
    int32_t handleMessage(FMessage& message) override;

    // The process's monotonic millisecond count, as the timer samples it.
    static int64_t systemMilliseconds();

private:
    friend class TTimerThread;
    void sampleClock();

    std::atomic<TClock*> target_{nullptr}; // not owned
    std::atomic<double> period_;
    std::atomic<bool> running_{false};
    std::atomic<double> clockNanoseconds_{0.0};
    double tickInterval_ = 0.0;
    double stamp_ = 0.0;
    std::unique_ptr<TTimerThread> thread_;
};
