// FThread: the base of every thread of the program besides the main thread, with its four
// priorities; the thread handle type and sleepMilliseconds.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// A thread as the system knows it: the kernel thread id, valid while the thread runs; 0 for none.
using FThreadHandle = int32_t;

FThreadHandle getCurrentThreadHandle();
// Suspends the calling thread; 0 or less only yields the processor.
void sleepMilliseconds(int32_t milliseconds);

// Owned by whoever constructs it (a device, a worker, or the thread itself when run deletes it);
// constructed on any thread, run on its own. The owner stops it cooperatively: run polls
// isCancelRequested, and wait or kill end it. Destroying the object does not stop the thread.
class FThread {
public:
    enum Priority : uint32_t { kLowest = 0, kNormal = 1, kHighest = 2, kTimeCritical = 3 };

    FThread();
    virtual ~FThread();
    FThread(const FThread&) = delete;
    FThread& operator=(const FThread&) = delete;

    // The thread body; its result is the thread's exit code.
    virtual int32_t run();
    // The name the thread list shows, or null.
    virtual const char* getName() const;

    // Creates the platform thread and runs it at the stored priority; answers what setPriority
    // answers. Both arguments are accepted and ignored: the shown name comes from getName.
    bool start(int32_t reserved = 0, const char* name = nullptr);
    // Stores the priority (0-3) and requests it from the system when the thread runs. A request
    // refused for want of privileges is not an error; an out-of-range value answers false.
    bool setPriority(uint32_t priority);
    uint32_t getPriority() const { return priority_; }
    bool isStarted() const { return started_; }
    FThreadHandle getHandle() const { return handle_; }
    uint32_t getId() const { return id_; }

    // Waits for the thread to end, at most the given milliseconds (-1: forever). True when it has
    // ended or never ran; false only on time-out (always false from the thread itself).
    bool wait(int32_t milliseconds);
    // Stops the thread: asks it to cancel, waits a grace period and joins it; a thread that does
    // not end in time is detached and reported. Clears the handle.
    void kill();
    // True once kill asked the thread to end.
    bool isCancelRequested() const { return cancelRequested_.load(std::memory_order_acquire); }

    // How long kill waits for a cancelled thread.
    static constexpr int32_t kKillGraceMilliseconds = 1000;

private:
    struct State; // shared with the running thread, which may outlive this object
    static void startRoutine(FThread* thread, std::shared_ptr<State> state);
    bool hasEnded(int32_t milliseconds);
    void joinOrDetach(const char* why);

    uint32_t priority_ = kNormal;
    bool started_ = false;
    FThreadHandle handle_ = 0;
    uint32_t id_ = 0;
    std::atomic<bool> cancelRequested_{false};
    std::shared_ptr<State> state_;
    std::thread thread_;
    std::mutex joinLock_; // wait and kill may come from several threads
};
