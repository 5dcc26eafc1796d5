// The worker thread: posted jobs in order, hold and resume, and a stop that never frees what a
// still running thread uses.
#include "frame/base/fworkerthread.h"

#include <mutex>
#include <new>
#include <set>
#include <string>

#include "frame/base/cmobject.h"

namespace {

std::atomic<FWorkerThread*> gDefaultWorker{nullptr};

// The name shown for every worker thread. Each constructor replaces it, while other threads may
// be reading the old one: every text ever set is kept until the program ends.
std::atomic<const char*> gWorkerName{""};

void setWorkerName(const char* name)
{
    static std::mutex lock;
    static std::set<std::string> names;
    if (!name) {
        gWorkerName.store("", std::memory_order_release);
        return;
    }
    std::lock_guard guard(lock);
    gWorkerName.store(names.insert(name).first->c_str(), std::memory_order_release);
}

} // namespace

FWorkerThread::FWorkerThread(const char* name)
{
    FWorkerThread* none = nullptr;
    gDefaultWorker.compare_exchange_strong(none, this);
    setWorkerName(name);
}

FWorkerThread::~FWorkerThread()
{
    FWorkerThread* self = this;
    gDefaultWorker.compare_exchange_strong(self, nullptr);
}

FWorkerThread* FWorkerThread::getDefault() { return gDefaultWorker.load(std::memory_order_acquire); }

const char* FWorkerThread::getName() const { return gWorkerName.load(std::memory_order_acquire); }

bool FWorkerThread::post(FThreadJob* job, int32_t value)
{
    auto* entry = new (std::nothrow) FThreadJobEntry{job, value};
    if (!entry || !queue_.push(entry)) {
        delete entry;
        return false;
    }
    if (notStarted_) {
        notStarted_ = false;
        setPriority(kLowest);
        start(0, "Worker Thread");
    }
    wake_.signal();
    return true;
}

void FWorkerThread::hold() { holdAfterJob_.store(true, std::memory_order_release); }

void FWorkerThread::resume()
{
    if (holdAfterJob_.exchange(false, std::memory_order_acq_rel))
        wake_.signal();
}

int32_t FWorkerThread::run()
{
    while (!stopping_.load(std::memory_order_acquire)) {
        FThreadJobEntry* entry = nullptr;
        {
            FScopedLock guard(queue_.getLock());
            entry = static_cast<FThreadJobEntry*>(queue_.pop());
            current_ = entry;
        }
        if (!entry) {
            wake_.wait();
            continue;
        }
        entry->job->run(entry->value);
        // No longer current before it is let go: stop must not cancel a job its release freed.
        {
            FScopedLock guard(queue_.getLock());
            current_ = nullptr;
        }
        entry->job->release();
        delete entry;
        if (holdAfterJob_.load(std::memory_order_acquire))
            wake_.wait();
    }
    bool orphaned = false;
    {
        FScopedLock guard(queue_.getLock());
        exited_ = true;
        orphaned = orphaned_;
    }
    if (orphaned)
        delete this; // stop has left: nobody else will free the worker
    return kExitCode;
}

void FWorkerThread::stop()
{
    stopping_.store(true, std::memory_order_release);
    holdAfterJob_.store(false, std::memory_order_release);
    {
        FScopedLock guard(queue_.getLock());
        if (current_)
            current_->job->cancel(); // released by the thread when its run returns
        while (auto* entry = static_cast<FThreadJobEntry*>(queue_.pop())) {
            entry->job->cancel();
            entry->job->release();
            delete entry;
        }
    }
    wake_.signal();
    bool ended = wait(1000);
    if (!ended) {
        // The job ignores its cancel. The thread is asked once more and then let go, never cut off
        // (it might hold a lock or half-written data); it still releases its job when run returns,
        // and the worker object stays alive for it until then.
        kill();
        FScopedLock guard(queue_.getLock());
        ended = exited_;
        orphaned_ = !exited_;
    }
    if (ended)
        delete this;
}
