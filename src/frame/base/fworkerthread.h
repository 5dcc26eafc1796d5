// FWorkerThread, one background thread at the lowest priority that runs posted jobs one after
// another.
#pragma once

#include <atomic>
#include <cstdint>

#include "collect/flockedqueue.h"
#include "frame/base/fcondition.h"
#include "frame/base/fthread.h"
#include "frame/base/fthreadjob.h"

// Created with new by its owner (the application object for the default worker, the waveform
// image code, the network messenger), which posts, holds, resumes and stops it on its own thread;
// the jobs run on the worker's thread. stop deletes the worker, or, when a job does not return in
// time, leaves the object to its thread, which frees it once that job has returned.
class FWorkerThread : public FThread {
public:
    static constexpr int32_t kExitCode = 19191;

    // Sets the name that every worker thread shows (null empties it); the first worker made
    // becomes the default worker.
    explicit FWorkerThread(const char* name = nullptr);

    // Queues the job at the tail; the first post starts the thread at the lowest priority. False
    // only when no entry can be allocated (the caller keeps its job).
    bool post(FThreadJob* job, int32_t value);
    // Cancels the running job (which is still released when it returns) and every queued one,
    // ends the thread and deletes the worker. The caller must not touch the worker afterwards.
    void stop();
    // From now on the thread waits for a wake-up (a post or resume) after each job.
    void hold();
    // Ends a hold and wakes the thread; nothing when there is no hold.
    void resume();

    // The name shared by all worker threads, the empty text when none was given.
    const char* getName() const override;
    int32_t run() override;

    // The first worker constructed while none is the default; null once it is gone.
    static FWorkerThread* getDefault();

protected:
    ~FWorkerThread() override;

private:
    FCondition wake_{"Worker Wake"}; // set, not pulsed, so a wake-up before the wait is kept
    FLockedQueue queue_;             // FThreadJobEntry pointers; its lock also guards the fields below
    FThreadJobEntry* current_ = nullptr;
    bool exited_ = false;   // run has left its loop
    bool orphaned_ = false; // stop gave up waiting: the thread frees the object
    bool notStarted_ = true;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> holdAfterJob_{false};
};
