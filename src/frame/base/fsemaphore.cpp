// The counting semaphore and the counter-fronted semaphore.
#include "frame/base/fsemaphore.h"

#include <chrono>

FSemaphore::FSemaphore(int32_t initialCount, const char* name)
{
    (void)name;
    if (initialCount >= 0) {
        count_ = initialCount;
        valid_ = true;
    }
}

bool FSemaphore::wait(int32_t milliseconds)
{
    if (!valid_)
        return false;
    std::unique_lock guard(mutex_);
    auto hasUnit = [&] { return count_ > 0; };
    if (milliseconds < 0)
        available_.wait(guard, hasUnit);
    else if (!available_.wait_for(guard, std::chrono::milliseconds(milliseconds), hasUnit))
        return false;
    --count_;
    return true;
}

bool FSemaphore::release(int32_t count)
{
    if (!valid_ || count <= 0)
        return false;
    // Notified under the lock: a waiter that frees the semaphore as soon as its wait returns
    // cannot do so while this call still touches it.
    std::lock_guard guard(mutex_);
    if (count > kMaximum - count_)
        return false;
    count_ += count;
    if (count == 1)
        available_.notify_one();
    else
        available_.notify_all();
    return true;
}

FLightSemaphore::FLightSemaphore(const char* name) { (void)name; }

bool FLightSemaphore::release(int32_t n)
{
    if (counter_.fetch_add(n, std::memory_order_acq_rel) < 0) {
        semaphore_.release(1);
        return true;
    }
    return false;
}

bool FLightSemaphore::acquire(int32_t n)
{
    if (counter_.fetch_sub(n, std::memory_order_acq_rel) >= n)
        return false;
    semaphore_.wait(-1);
    return true;
}

bool FLightSemaphore::add(int32_t n) { return counter_.fetch_add(n, std::memory_order_acq_rel) < 0; }

bool FLightSemaphore::acquireSpin(int32_t n)
{
    if (counter_.fetch_sub(n, std::memory_order_acq_rel) >= n)
        return false;
    while (counter_.load(std::memory_order_acquire) < 0) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    return true;
}
