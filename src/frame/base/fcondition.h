// FCondition: an auto-reset event. A signal stays set until one waiting thread takes it; a pulse
// only releases a thread that is waiting at that moment.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

// Owned by the object that waits on it (embedded as a member); signalled and waited on from any
// thread.
class FCondition {
public:
    explicit FCondition(const char* name = nullptr);
    FCondition(const FCondition&) = delete;
    FCondition& operator=(const FCondition&) = delete;

    // Sets the event: the first waiting thread (or the next one to wait) is released and the
    // event is clear again.
    void signal();
    // Releases the thread that has waited longest, if any, and leaves the event clear.
    void pulse();
    // Waits without time-out; 0 when released.
    int32_t wait();
    // Waits at most the given milliseconds (a negative value waits forever); false on time-out.
    bool waitFor(int32_t milliseconds);
    void reset();

private:
    struct Waiter {
        bool released = false;
    };

    std::mutex mutex_;
    std::condition_variable wake_;
    bool signalled_ = false;
    std::deque<Waiter*> waiters_; // in arrival order; each lives on its waiting thread's stack
};
