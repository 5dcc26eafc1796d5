// A job for the pool and worker tests that logs what is done to it and, when asked, waits at a
// gate inside run.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/base/fsemaphore.h"
#include "frame/base/fthreadjob.h"

// Polls a flag, at most the given milliseconds. A flag rather than a semaphore: the test frees
// what it waits on as soon as the wait returns, while a semaphore's release may still be under way.
inline bool waitUntil(const std::atomic<bool>& flag, int milliseconds)
{
    for (int i = 0; !flag.load(); ++i) {
        if (i >= milliseconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What happened to the jobs of one test, in order, from any thread.
class JobLog {
public:
    void note(const std::string& event)
    {
        std::lock_guard guard(lock_);
        events_.push_back(event);
    }
    std::vector<std::string> events() const
    {
        std::lock_guard guard(lock_);
        return events_;
    }
    bool contains(const std::string& event) const
    {
        std::lock_guard guard(lock_);
        for (const auto& seen : events_)
            if (seen == event)
                return true;
        return false;
    }
    // Waits (at most about 5 s) until the event has been noted.
    bool waitFor(const std::string& event) const
    {
        for (int i = 0; i < 5000; ++i) {
            if (contains(event))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> events_;
};

// Owned by the test (on its stack); logs "run N", "cancel N", "release N" with its name N.
class TestJob : public FThreadJob {
public:
    enum class Gate { kNone, kUntilOpened, kUntilOpenedOrCancelled };

    TestJob(JobLog& log, std::string name, Gate gate = Gate::kNone) : log_(log), name_(std::move(name)), gate_(gate) {}
    ~TestJob() override = default;

    void run(int32_t value) override
    {
        runThread = std::this_thread::get_id();
        seenValue = value;
        log_.note("run " + name_);
        if (gate_ == Gate::kUntilOpened)
            opened_.wait(-1);
        else if (gate_ == Gate::kUntilOpenedOrCancelled)
            while (!cancelled.load() && !opened_.wait(1)) {
            }
    }
    void release() override
    {
        releaseThread = std::this_thread::get_id();
        log_.note("release " + name_);
        released = true; // the last touch: the test may free the job once it sees this

    }
    void cancel() override
    {
        cancelled = true;
        log_.note("cancel " + name_);
    }

    void open() { opened_.release(); }

    std::atomic<bool> cancelled{false};
    std::atomic<int32_t> seenValue{0};
    std::thread::id runThread;
    std::thread::id releaseThread;
    std::atomic<bool> released{false};

    // Waits at most the given milliseconds for release.
    bool waitReleased(int milliseconds) const { return waitUntil(released, milliseconds); }

private:
    JobLog& log_;
    std::string name_;
    Gate gate_;
    FSemaphore opened_{0};
};
