// FLock and FRecursiveLock: the re-entrant locks guarding shared data (a thread may enter a lock
// again while it holds it, and leaves it as often as it entered).
#pragma once

#include <mutex>

// Owned by the object whose data it guards (embedded as a member); entered by any thread.
// The name is for the reader of the code only and is not kept.
class FLock {
public:
    explicit FLock(const char* name = nullptr) { (void)name; }
    FLock(const FLock&) = delete;
    FLock& operator=(const FLock&) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    // Enters the lock, waiting as long as another thread holds it; always true.
    bool enter()
    {
        mutex_.lock();
        return true;
    }
    bool tryEnter() { return mutex_.try_lock(); }
    void leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

// The same lock, named so for owners that rely on entering it again from inside their own calls.
// Owned and entered as FLock.
class FRecursiveLock : public FLock {
public:
    explicit FRecursiveLock(const char* name = nullptr) : FLock(name) {}
};
