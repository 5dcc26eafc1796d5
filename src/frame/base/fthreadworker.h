// FThreadWorker, the pool of worker threads that are started on demand and take queued jobs in
// arrival order.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "collect/flockedqueue.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fsemaphore.h"
#include "frame/base/fthreadjob.h"

// Created with new by its owner (the audio engine's set-up code), which calls submit and, at the
// end, shutdown on its own thread; shutdown deletes the pool. Its threads live from the submission
// that starts them until shutdown and delete themselves when they end.
class FThreadWorker {
public:
    // A maxThreads of 0 or less stands for the number of processors. The priority (0-3) is given
    // to every pool thread.
    FThreadWorker(const char* name, int32_t maxThreads, int32_t priority);
    FThreadWorker(const FThreadWorker&) = delete;
    FThreadWorker& operator=(const FThreadWorker&) = delete;

    // Queues the job with its value and starts one more thread while fewer than maxThreads run.
    // False when the pool is stopping (or the entry cannot be allocated): the caller keeps its job.
    bool submit(FThreadJob* job, int32_t value);
    // Cancels and releases every queued job, lets every thread end, waits for the last one and
    // deletes the pool. A job running at that moment must be made to return by its owner.
    void shutdown();

    int32_t getMaxThreads() const { return maxThreads_; }
    // Threads started so far (they are numbered from 1 in their names).
    int32_t getThreadCount() const { return threadCount_; }
    int32_t getRunning() const { return running_.load(std::memory_order_acquire); }

    // The platform's processor count, read once.
    static int32_t processorCount();

protected:
    virtual ~FThreadWorker();

private:
    friend class FThreadWorkerThread;

    CmCString name_;
    FSemaphore jobs_{0, "ThreadWorker"}; // one unit per queued entry, plus shutdown's wake-ups
    // Held (count 0) while at least one pool thread runs. Shared with the threads: the last one
    // releases it after the pool may already be gone.
    std::shared_ptr<FSemaphore> lastWorker_;
    int32_t maxThreads_;
    FLockedQueue queue_; // FThreadJobEntry pointers
    std::atomic<int32_t> running_{0};
    int32_t threadCount_ = 0;
    int32_t priority_;
    std::atomic<bool> stopping_{false};
};
