// FSemaphore, the counting semaphore, and FLightSemaphore, a semaphore fronted by an atomic
// counter that only touches the blocking semaphore when a thread really has to wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Owned by the object that hands out its units (embedded as a member); used from any thread.
class FSemaphore {
public:
    static constexpr int32_t kMaximum = 2147483647;

    // A negative initial count makes an unusable semaphore (isValid false).
    explicit FSemaphore(int32_t initialCount, const char* name = nullptr);
    FSemaphore(const FSemaphore&) = delete;
    FSemaphore& operator=(const FSemaphore&) = delete;

    bool isValid() const { return valid_; }
    // Takes one unit, waiting at most the given milliseconds (a negative value waits forever);
    // true only when a unit was taken.
    bool wait(int32_t milliseconds);
    // Adds count units (count above 0); false, and nothing added, when that would pass the maximum.
    bool release(int32_t count = 1);

private:
    std::mutex mutex_;
    std::condition_variable available_;
    int32_t count_ = 0;
    bool valid_ = false;
};

// Owned like FSemaphore; used from any thread. A thread waits either with acquire or with
// acquireSpin on one semaphore, not both: a release always hands the blocking semaphore a unit
// when the counter was negative, which a spinning waiter does not take.
class FLightSemaphore {
public:
    explicit FLightSemaphore(const char* name = nullptr);
    FLightSemaphore(const FLightSemaphore&) = delete;
    FLightSemaphore& operator=(const FLightSemaphore&) = delete;

    // Adds n; when a thread was waiting (counter negative before), wakes it and answers true.
    bool release(int32_t n = 1);
    // Takes n; false at once when they were there, else waits to be released and answers true.
    bool acquire(int32_t n = 1);
    // Adds n without waking anybody; true when the counter was negative before.
    bool add(int32_t n = 1);
    // Takes n; false at once when they were there, else spins until the counter is no longer
    // negative and answers true.
    bool acquireSpin(int32_t n = 1);

    int32_t getCount() const { return counter_.load(std::memory_order_acquire); }

private:
    std::atomic<int32_t> counter_{0};
    FSemaphore semaphore_{0};
};
