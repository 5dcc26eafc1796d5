// The thread pool and its threads.
#include "frame/base/fthreadworker.h"

#include <cstdio>
#include <new>
#include <thread>

#include "frame/base/cmobject.h"
#include "frame/base/fthread.h"

// One thread of a pool. Created by FThreadWorker::submit and owned by itself: it deletes itself
// when run ends, and touches the pool only while the pool counts it as running.
class FThreadWorkerThread : public FThread {
public:
    explicit FThreadWorkerThread(FThreadWorker& pool) : pool_(pool), lastWorker_(pool.lastWorker_) {}

    int32_t run() override;

private:
    FThreadWorker& pool_;
    std::shared_ptr<FSemaphore> lastWorker_;
};

int32_t FThreadWorkerThread::run()
{
    FThreadWorker& pool = pool_;
    while (!pool.stopping_.load(std::memory_order_acquire) && pool.jobs_.wait(-1)) {
        if (pool.stopping_.load(std::memory_order_acquire)) {
            pool.jobs_.release(1); // pass the wake-up on to the next thread; the loop then ends
            continue;
        }
        // An empty queue: the unit was one of shutdown's, or its entry was cancelled.
        if (auto* entry = static_cast<FThreadJobEntry*>(pool.queue_.pop())) {
            entry->job->run(entry->value);
            entry->job->release();
            delete entry;
        }
    }
    // After the count drops, the pool may be deleted at any moment: only the shared semaphore,
    // held here past this object's own deletion, is touched.
    std::shared_ptr<FSemaphore> lastWorker = lastWorker_;
    if (pool.running_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        lastWorker->release(1);
    delete this;
    return 0;
}

int32_t FThreadWorker::processorCount()
{
    static const int32_t count = [] {
        const unsigned found = std::thread::hardware_concurrency();
        return found > 0 ? static_cast<int32_t>(found) : 1;
    }();
    return count;
}

FThreadWorker::FThreadWorker(const char* name, int32_t maxThreads, int32_t priority)
    : name_(name), lastWorker_(std::make_shared<FSemaphore>(1, "Last Worker")),
      maxThreads_(maxThreads > 0 ? maxThreads : processorCount()), priority_(priority)
{
}

FThreadWorker::~FThreadWorker() = default;

bool FThreadWorker::submit(FThreadJob* job, int32_t value)
{
    if (stopping_.load(std::memory_order_acquire))
        return false;
    auto* entry = new (std::nothrow) FThreadJobEntry{job, value};
    if (!entry || !queue_.push(entry)) {
        delete entry;
        return false;
    }
    // submit comes from one thread at a time, so the count read here only falls behind.
    if (running_.load(std::memory_order_acquire) < maxThreads_) {
        if (running_.fetch_add(1, std::memory_order_acq_rel) == 0)
            lastWorker_->wait(-1);
        auto* thread = new FThreadWorkerThread(*this); // owned by itself from start on
        ++threadCount_;
        char threadName[128];
        std::snprintf(threadName, sizeof threadName, "%s %d", name_.getText(), static_cast<int>(threadCount_));
        thread->setPriority(static_cast<uint32_t>(priority_));
        thread->start(0, threadName);
        if (!thread->isStarted() || thread->getHandle() == 0) {
            // No platform thread could be made: the object never runs, so it is freed here.
            delete thread;
            if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1)
                lastWorker_->release(1);
        }
    }
    jobs_.release(1);
    return true;
}

void FThreadWorker::shutdown()
{
    stopping_.store(true, std::memory_order_release);
    {
        FScopedLock guard(queue_.getLock());
        while (auto* entry = static_cast<FThreadJobEntry*>(queue_.pop())) {
            entry->job->cancel();
            entry->job->release();
            delete entry;
        }
    }
    jobs_.release(maxThreads_); // every waiting thread wakes and leaves
    if (running_.load(std::memory_order_acquire) != 0)
        lastWorker_->wait(-1);
    delete this;
}
