// TClock: a periodic tick source that owns or borrows a timer; TGTransportClock: the clock whose
// every tick runs one tick of the global transport.
#pragma once

#include <atomic>
#include <cstdint>

#include "frame/base/cmobject.h"
#include "transport/ttime.h"

class TGTransport;
class TTimer;

// Owned by whoever makes it (the global transport owns its clock). Started, stopped and destroyed
// on the main thread; tick runs on the timer's thread. Clocks can be chained by priority.
class TClock : public CmObject {
    OX_CLASS(TClock, CmObject)
public:
    using TickFunction = void (*)(TClock*);

    TClock() = default;
    TClock(double periodSeconds, bool running);
    TClock(const TTime& period, bool running);
    // Period, running flag and priority; no timer and no chain.
    TClock(const TClock& other);
    // Deletes an own timer, which ends its thread.
    ~TClock() override;

    virtual void tick() {}
    // A plain function that ticks the clock it is given.
    virtual TickFunction getTickFunction() const;
    // Links the clock into the chain headed by this one, highest priority first; equal priorities
    // keep their order. Always true.
    virtual bool insertByPriority(TClock* clock);
    // The base removes nothing: false.
    virtual bool unlinkClock(TClock* clock);
    // Runs on a timer of its own.
    virtual bool start() { return startWith(nullptr); }
    virtual bool stop();
    virtual void setRunning(bool running) { running_.store(running, std::memory_order_release); }
    virtual bool isRunning() const { return running_.load(std::memory_order_acquire); }
    virtual bool setPeriod(const TTime& period);
    virtual bool setPeriodSeconds(double seconds);
    // The period converted into the given time's domain.
    virtual bool getPeriod(TTime& period) const;
    virtual double getPeriodSeconds() const { return periodSeconds_; }
    virtual bool setPriority(int32_t priority);
    virtual int32_t getPriority() const { return priority_; }
    // The timer's clock time in seconds; 0 without a timer.
    virtual double getTime() const;

    // With a timer, the clock uses it and does not own it; without one it keeps the timer it has
    // or makes one of its own. False when it ends up with none.
    bool startWith(TTimer* timer);
    TTimer* getTimer() const { return timer_; }
    TClock* getChainNext() const { return chainNext_; }
    TClock* getChainPrevious() const { return chainPrevious_; }

protected:
    TTimer* timer_ = nullptr;

private:
    TClock* chainNext_ = nullptr;
    TClock* chainPrevious_ = nullptr;
    TTime period_;
    double periodSeconds_ = 0.0;
    std::atomic<bool> running_{false};
    bool ownsTimer_ = false;
    int32_t priority_ = 0;
};

// Made by the global transport's startClock with a period of 0.01 s and deleted by stopClock or
// with the transport. The transport is borrowed: it outlives its clock.
class TGTransportClock : public TClock {
    OX_CLASS(TGTransportClock, TClock)
public:
    explicit TGTransportClock(TGTransport* transport = nullptr, double periodSeconds = 0.01);
    TGTransportClock(const TGTransportClock& other) = default;

    // One transport tick.
    void tick() override;
    // "UpdatePriority" goes to the timer; every other message is answered as handled.
    int32_t handleMessage(FMessage& message) override;

private:
    TGTransport* transport_ = nullptr;
};
