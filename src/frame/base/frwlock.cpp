// The readers-writer lock.
#include "frame/base/frwlock.h"

#include "frame/base/fassert.h"
#include "frame/base/fthread.h"

namespace {

// The calling thread's kernel id, asked of the kernel once per thread: locks are taken often.
int32_t currentThread()
{
    thread_local const int32_t self = getCurrentThreadHandle();
    return self;
}

} // namespace

FRwLock::FRwLock(const char* name) { (void)name; }

void FRwLock::lockRead()
{
    std::unique_lock guard(mutex_);
    // Readers never wait for a waiting writer, only for one inside its section; the writer itself
    // reads without waiting.
    const int32_t self = currentThread();
    changed_.wait(guard, [&] { return writer_ == 0 || writer_ == self; });
    ++readers_;
}

void FRwLock::unlockRead()
{
    std::lock_guard guard(mutex_);
    // An unlock without its lock is the caller's fault: caught in tests, survived elsewhere.
    OX_ASSERT(readers_ > 0);
    if (readers_ == 0)
        return;
    if (--readers_ == 0)
        changed_.notify_all();
}

void FRwLock::lockWrite()
{
    std::unique_lock guard(mutex_);
    const int32_t self = currentThread();
    if (writer_ == self) {
        ++writeDepth_;
        return;
    }
    // Only free of both other writers and readers at the same moment: readers arriving meanwhile
    // still get in.
    changed_.wait(guard, [&] { return writer_ == 0 && readers_ == 0; });
    writer_ = self;
    writeDepth_ = 1;
}

void FRwLock::unlockWrite()
{
    std::lock_guard guard(mutex_);
    OX_ASSERT(writer_ == currentThread());
    if (writer_ != currentThread())
        return; // only the writer leaves its section
    if (--writeDepth_ == 0) {
        writer_ = 0;
        changed_.notify_all();
    }
}
