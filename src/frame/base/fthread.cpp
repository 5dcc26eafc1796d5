// The thread object: start, priorities, waiting and cooperative stopping.
#include "frame/base/fthread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <system_error>

#include "frame/base/fthreadlist.h"
#include "frame/base/flog.h"

namespace {

// Nice values standing for the lower three priorities; time-critical asks for real-time
// scheduling first and falls back to the highest nice value.
constexpr int kNiceOf[] = {10, 0, -5, -10};
constexpr int kRealTimePriority = 80;

bool refusedForPrivileges(int error) { return error == EPERM || error == EACCES; }

// Requests a priority for a running thread; true when granted or refused only for privileges.
bool requestPriority(std::thread& thread, FThreadHandle tid, uint32_t priority)
{
    const pthread_t native = thread.native_handle();
    bool realTime = false;
    if (priority == FThread::kTimeCritical) {
        sched_param param{};
        param.sched_priority = kRealTimePriority;
        const int error = pthread_setschedparam(native, SCHED_FIFO, &param);
        if (error == 0)
            realTime = true;
        else if (!refusedForPrivileges(error) && error != EINVAL)
            return false;
    }
    if (!realTime) {
        int policy = SCHED_OTHER;
        sched_param param{};
        if (pthread_getschedparam(native, &policy, &param) == 0 && policy != SCHED_OTHER) {
            sched_param normal{};
            pthread_setschedparam(native, SCHED_OTHER, &normal);
        }
        // Linux keeps a nice value per thread, addressed by its kernel id.
        if (::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), kNiceOf[priority]) != 0 &&
            !refusedForPrivileges(errno))
            return false;
    }
    return true;
}

} // namespace

struct FThread::State {
    std::mutex mutex;
    std::condition_variable changed;
    FThreadHandle tid = 0;
    bool mayRun = false;   // start has stored everything and applied the priority
    bool finished = false; // run has returned; the thread is about to end
};

FThreadHandle getCurrentThreadHandle() { return static_cast<FThreadHandle>(::gettid()); }

void sleepMilliseconds(int32_t milliseconds)
{
    if (milliseconds <= 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

FThread::FThread() { FThreadList::addThread(this); }

FThread::~FThread()
{
    FThreadList::removeThread(this);
    std::lock_guard guard(joinLock_);
    joinOrDetach("destroyed while its thread still runs");
}

int32_t FThread::run() { return 0; }
const char* FThread::getName() const { return nullptr; }

void FThread::startRoutine(FThread* thread, std::shared_ptr<State> state)
{
    {
        std::unique_lock guard(state->mutex);
        state->tid = getCurrentThreadHandle();
        state->changed.notify_all();
        state->changed.wait(guard, [&] { return state->mayRun; });
    }
    // The object may delete itself inside run: from here on only the shared state is touched.
    thread->run();
    std::lock_guard guard(state->mutex);
    state->finished = true;
    state->changed.notify_all();
}

bool FThread::start(int32_t reserved, const char* name)
{
    (void)reserved;
    (void)name;
    if (started_)
        return false; // a thread object runs once
    started_ = true;
    auto state = std::make_shared<State>();
    {
        std::lock_guard joinGuard(joinLock_);
        try {
            thread_ = std::thread(startRoutine, this, state);
        } catch (const std::system_error&) {
            return setPriority(priority_); // no thread: the handle stays null
        }
        state_ = state;
    }
    {
        // The new thread waits until its handle is stored and its priority applied, so run
        // starts at the requested priority and may delete the object at once.
        std::unique_lock guard(state->mutex);
        state->changed.wait(guard, [&] { return state->tid != 0; });
        handle_ = state->tid;
        id_ = static_cast<uint32_t>(state->tid);
    }
    const bool result = setPriority(priority_);
    // From here on the object may already be gone (a thread that deletes itself in run).
    std::lock_guard guard(state->mutex);
    state->mayRun = true;
    state->changed.notify_all();
    return result;
}

bool FThread::setPriority(uint32_t priority)
{
    priority_ = priority;
    if (!handle_ || !state_)
        return true; // applied when the thread starts
    if (priority > kTimeCritical)
        return false;
    // The kernel id names this thread only while it has not ended.
    std::lock_guard guard(state_->mutex);
    if (state_->finished || !thread_.joinable())
        return true;
    return requestPriority(thread_, handle_, priority);
}

bool FThread::hasEnded(int32_t milliseconds)
{
    std::unique_lock guard(state_->mutex);
    auto ended = [&] { return state_->finished; };
    if (milliseconds < 0) {
        state_->changed.wait(guard, ended);
        return true;
    }
    return state_->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), ended);
}

void FThread::joinOrDetach(const char* why)
{
    if (!thread_.joinable())
        return;
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach(); // a thread ending itself cannot join itself
        return;
    }
    if (state_ && state_->finished) {
        thread_.join();
        return;
    }
    fLog(FLog::kThreads, "Thread %X (%s): %s; detached", static_cast<unsigned>(handle_),
         getName() ? getName() : "", why);
    thread_.detach();
}

bool FThread::wait(int32_t milliseconds)
{
    if (!started_ || !handle_ || !state_)
        return true;
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id())
        return false;
    if (!hasEnded(milliseconds))
        return false;
    std::lock_guard guard(joinLock_);
    if (thread_.joinable())
        thread_.join();
    return true;
}

void FThread::kill()
{
    if (!handle_ || !state_)
        return;
    cancelRequested_.store(true, std::memory_order_release);
    const bool self = thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
    if (!self)
        hasEnded(kKillGraceMilliseconds);
    std::lock_guard guard(joinLock_);
    joinOrDetach("did not end in time after it was asked to stop");
    handle_ = 0;
}
