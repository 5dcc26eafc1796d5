// FThreadJob, the interface of work run by the thread pool and the worker threads, and the entry
// that carries one job with its value through their queues.
#pragma once

#include <cstdint>

// Implemented by the caller, who owns the job; the pool or worker calls exactly one of run or
// cancel (cancel may also come while run is under way on a worker thread), and then release once.
class FThreadJob {
public:
    FThreadJob() = default;
    FThreadJob(const FThreadJob&) = delete;
    FThreadJob& operator=(const FThreadJob&) = delete;

    // Does the work on the pool's or worker's thread; the value is the one given with the job.
    virtual void run(int32_t value) = 0;
    // Called once after run or after cancel; the job may free itself here.
    virtual void release() = 0;
    // Called instead of run for a queued job, or while run goes on, when the pool or worker stops.
    virtual void cancel() = 0;

protected:
    virtual ~FThreadJob() = default; // jobs are freed by their owners or by themselves in release
};

// One queued job: allocated by the pool or worker when the job is handed in, deleted once the job
// has been run (or cancelled) and released.
struct FThreadJobEntry {
    FThreadJob* job;
    int32_t value;
};
