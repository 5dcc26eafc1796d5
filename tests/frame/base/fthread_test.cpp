// The thread object, the thread list, the microsecond clock and the stopwatch.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "frame/base/fsemaphore.h"
#include "frame/base/fstopwatch.h"
#include "frame/base/fthread.h"
#include "frame/base/fthreadlist.h"
#include "support/testlabels.h"

namespace {

using namespace std::chrono_literals;

// Runs until released (or until it is asked to cancel, when it polls), noting what it saw.
class GateThread : public FThread {
public:
    explicit GateThread(bool pollsCancel = true) : pollsCancel_(pollsCancel) {}

    int32_t run() override
    {
        seenHandle = getCurrentThreadHandle();
        running = true;
        while (!gate.wait(1)) {
            if (pollsCancel_ && isCancelRequested())
                break;
        }
        finished = true; // the last touch of this object
        return 7;
    }
    const char* getName() const override { return "Gate"; }

    FSemaphore gate{0};
    std::atomic<FThreadHandle> seenHandle{0};
    std::atomic<bool> running{false};
    std::atomic<bool> finished{false};

private:
    bool pollsCancel_;
};

// Deletes itself at the end of run, as pool threads do.
class SelfDeletingThread : public FThread {
public:
    explicit SelfDeletingThread(std::atomic<bool>& done) : done_(done) {}
    ~SelfDeletingThread() override { done_ = true; }
    int32_t run() override
    {
        delete this;
        return 0;
    }

private:
    std::atomic<bool>& done_;
};

} // namespace

OXBEAM_TEST_LABEL(threaded, "FThread.*");
TEST(FThread, StartRunsTheBodyAndWaitJoinsIt)
{
    GateThread thread;
    EXPECT_TRUE(thread.wait(0)) << "never started";
    EXPECT_EQ(thread.getHandle(), 0);
    EXPECT_EQ(thread.getPriority(), FThread::kNormal);

    EXPECT_TRUE(thread.start(0, "ignored"));
    EXPECT_TRUE(thread.isStarted());
    EXPECT_NE(thread.getHandle(), 0);
    EXPECT_FALSE(thread.wait(0)) << "still running";
    EXPECT_FALSE(thread.wait(10));
    EXPECT_FALSE(thread.start()) << "a thread object runs once";

    thread.gate.release(1);
    EXPECT_TRUE(thread.wait(-1));
    EXPECT_EQ(thread.seenHandle.load(), thread.getHandle());
    EXPECT_TRUE(thread.wait(0)) << "ended stays ended";
}

TEST(FThread, PrioritiesAreRequestsAndOutOfRangeValuesFail)
{
    GateThread before;
    EXPECT_TRUE(before.setPriority(7)) << "no thread yet";
    EXPECT_EQ(before.getPriority(), 7u);
    EXPECT_FALSE(before.start()) << "runs at the default priority";
    EXPECT_NE(before.getHandle(), 0);
    before.gate.release(1);
    EXPECT_TRUE(before.wait(-1));

    GateThread thread;
    ASSERT_TRUE(thread.start());
    // Granted or refused for want of privileges: either way not an error.
    for (uint32_t priority : {FThread::kLowest, FThread::kHighest, FThread::kTimeCritical, FThread::kNormal})
        EXPECT_TRUE(thread.setPriority(priority)) << priority;
    EXPECT_FALSE(thread.setPriority(4));
    EXPECT_EQ(thread.getPriority(), 4u);
    thread.gate.release(1);
    EXPECT_TRUE(thread.wait(-1));
    EXPECT_TRUE(thread.setPriority(FThread::kLowest)) << "an ended thread takes requests quietly";
}

TEST(FThread, KillCancelsJoinsAndClearsTheHandle)
{
    GateThread thread;
    ASSERT_TRUE(thread.start());
    const auto begin = std::chrono::steady_clock::now();
    thread.kill();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 900ms) << "a polling thread ends at once";
    EXPECT_TRUE(thread.isCancelRequested());
    EXPECT_EQ(thread.getHandle(), 0);
    EXPECT_TRUE(thread.wait(0));
    thread.kill(); // no handle: nothing

    GateThread never;
    never.kill();
    EXPECT_TRUE(never.wait(0));
}

TEST(FThread, KillDetachesAThreadThatIgnoresTheCancel)
{
    // The thread object outlives its detached thread here: the test releases the gate and waits
    // for the body to be done with it.
    auto thread = std::make_unique<GateThread>(false);
    ASSERT_TRUE(thread->start());
    while (!thread->running)
        std::this_thread::yield();
    thread->kill();
    EXPECT_EQ(thread->getHandle(), 0);
    EXPECT_FALSE(thread->finished);
    thread->gate.release(1);
    while (!thread->finished)
        std::this_thread::sleep_for(1ms);
}

TEST(FThread, ThreadMayDeleteItselfInRun)
{
    std::atomic<bool> done{false};
    auto* thread = new SelfDeletingThread(done);
    thread->setPriority(FThread::kLowest);
    EXPECT_TRUE(thread->start());
    for (int i = 0; i < 2000 && !done; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(done);
}

OXBEAM_TEST_LABEL(threaded, "FThreadList.*");
TEST(FThreadList, ThreadsAreListedOnlyWhileAListExists)
{
    ASSERT_EQ(FThreadList::get(), nullptr);
    GateThread unlisted;
    {
        FThreadList list("Main Thread");
        EXPECT_EQ(FThreadList::get(), &list);
        EXPECT_EQ(list.getCount(), 1) << "the main thread";
        EXPECT_FALSE(list.contains(&unlisted));
        {
            GateThread listed;
            EXPECT_TRUE(list.contains(&listed));
            EXPECT_EQ(list.getCount(), 2);
        }
        EXPECT_EQ(list.getCount(), 1);
    }
    EXPECT_EQ(FThreadList::get(), nullptr);
    GateThread afterwards; // no list: skipped
}

OXBEAM_TEST_LABEL(threaded, "FStopwatch.*");
TEST(FStopwatch, MeasuresElapsedAndProcessorTimeOfItsThread)
{
    int64_t first = 0;
    ASSERT_TRUE(getMicroseconds(first));
    int64_t second = 0;
    ASSERT_TRUE(getMicroseconds(second));
    EXPECT_GE(second, first);

    FStopwatch busy("busy");
    EXPECT_EQ(busy.getName(), "busy");
    // Spin until the thread has used 20 ms of processor time (by its own clock, so a loaded
    // machine only makes this take longer, never fail).
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    volatile uint64_t sink = 0;
    while (busy.getCpuTime() < 20000 && std::chrono::steady_clock::now() < giveUp)
        for (int i = 0; i < 10000; ++i)
            sink = sink + 1;
    const int64_t cpu = busy.getCpuTime();
    const int64_t elapsed = busy.getElapsed();
    EXPECT_GE(cpu, 20000);
    EXPECT_GE(elapsed + 5000, cpu) << "one thread cannot use more processor time than passed";
    EXPECT_LE(busy.getUserTime(), busy.getCpuTime() + 1000);
    EXPECT_GT(busy.getLoad(), 0.0f);
    EXPECT_LT(busy.getLoad(), 1.5f);

    FStopwatch idle;
    std::this_thread::sleep_for(30ms);
    EXPECT_LT(idle.getLoad(), 0.3f);
    idle.reset();
    EXPECT_LT(idle.getElapsed(), 30000);
}

TEST(FStopwatch, ReadsTheTimesOfAnotherThreadAndNotOfUnknownOnes)
{
    GateThread thread;
    ASSERT_TRUE(thread.start());
    uint64_t user = 1;
    uint64_t kernel = 1;
    EXPECT_TRUE(getThreadTimes(thread.getHandle(), user, kernel));
    FStopwatch watch(thread.getHandle(), "Gate");
    EXPECT_GE(watch.getCpuTime(), 0);
    thread.gate.release(1);
    ASSERT_TRUE(thread.wait(-1));

    EXPECT_FALSE(getThreadTimes(0, user, kernel));
    EXPECT_FALSE(getThreadTimes(1, user, kernel)) << "init is no thread of ours";
    EXPECT_EQ(watch.getCpuTime(), 0) << "the thread is gone";
}
