// FLock: the re-entrant lock guarding shared data (a thread may enter it again while it holds it).
#pragma once

#include <mutex>

// Owned by the object whose data it guards; entered by any thread.
class FLock {
public:
    FLock() = default;
    FLock(const FLock&) = delete;
    FLock& operator=(const FLock&) = delete;

    void enter() { mutex_.lock(); }
    bool tryEnter() { return mutex_.try_lock(); }
    void leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};
