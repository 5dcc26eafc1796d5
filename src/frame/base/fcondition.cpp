// The auto-reset event.
#include "frame/base/fcondition.h"

#include <algorithm>
#include <chrono>

FCondition::FCondition(const char* name) { (void)name; }

void FCondition::signal()
{
    std::lock_guard guard(mutex_);
    if (waiters_.empty()) {
        signalled_ = true;
        return;
    }
    waiters_.front()->released = true;
    waiters_.pop_front();
    wake_.notify_all();
}

void FCondition::pulse()
{
    std::lock_guard guard(mutex_);
    signalled_ = false;
    if (waiters_.empty())
        return;
    waiters_.front()->released = true;
    waiters_.pop_front();
    wake_.notify_all();
}

int32_t FCondition::wait()
{
    waitFor(-1);
    return 0;
}

bool FCondition::waitFor(int32_t milliseconds)
{
    std::unique_lock guard(mutex_);
    if (signalled_) {
        signalled_ = false;
        return true;
    }
    if (milliseconds == 0)
        return false;
    // Each waiter has its own flag, so a pulse releases a thread that was waiting when it came,
    // never one that arrives after it.
    Waiter self;
    waiters_.push_back(&self);
    if (milliseconds < 0) {
        wake_.wait(guard, [&] { return self.released; });
        return true;
    }
    if (wake_.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return self.released; }))
        return true;
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &self));
    return false;
}

void FCondition::reset()
{
    std::lock_guard guard(mutex_);
    signalled_ = false;
}
