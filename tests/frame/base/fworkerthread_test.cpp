// The worker thread: jobs in order at the lowest priority, hold and resume, and stop with a job
// that returns when cancelled and with one that does not.
#include <gtest/gtest.h>

#include "frame/base/fworkerthread.h"
#include "testjob.h"

namespace {

using Gate = TestJob::Gate;

// A worker whose destruction the test can wait for.
class ObservedWorker : public FWorkerThread {
public:
    explicit ObservedWorker(FSemaphore& gone) : gone_(gone) {}

protected:
    ~ObservedWorker() override { gone_.release(); }

private:
    FSemaphore& gone_;
};

TEST(WorkerThread, RunsPostedJobsInOrderAtTheLowestPriority)
{
    FSemaphore gone(0);
    auto* worker = new ObservedWorker(gone);
    EXPECT_EQ(FWorkerThread::getDefault(), worker);
    EXPECT_STREQ(worker->getName(), "");
    EXPECT_FALSE(worker->isStarted());

    JobLog log;
    TestJob first(log, "1", Gate::kUntilOpened), second(log, "2"), third(log, "3");
    ASSERT_TRUE(worker->post(&first, 7));
    EXPECT_TRUE(worker->isStarted());
    EXPECT_EQ(worker->getPriority(), FThread::kLowest);
    ASSERT_TRUE(log.waitFor("run 1"));
    ASSERT_TRUE(worker->post(&second, 8)); // while the first runs: right after it
    ASSERT_TRUE(worker->post(&third, 9));
    first.open();
    ASSERT_TRUE(third.released.wait(5000));
    EXPECT_EQ(log.events(), (std::vector<std::string>{"run 1", "release 1", "run 2", "release 2", "run 3", "release 3"}));
    EXPECT_EQ(first.seenValue.load(), 7);
    EXPECT_EQ(first.runThread, first.releaseThread);
    EXPECT_NE(first.runThread, std::this_thread::get_id());

    worker->stop();
    EXPECT_TRUE(gone.wait(0));
    EXPECT_EQ(FWorkerThread::getDefault(), nullptr);

    // A worker never posted to is deleted at once; a named one names every worker thread.
    auto* idle = new ObservedWorker(gone);
    auto* named = new FWorkerThread("Cache");
    EXPECT_STREQ(idle->getName(), "Cache");
    idle->stop();
    EXPECT_TRUE(gone.wait(0));
    named->stop();
}

TEST(WorkerThread, HoldRunsOneJobPerWakeUp)
{
    auto* worker = new FWorkerThread();
    JobLog log;
    TestJob a(log, "a", Gate::kUntilOpened), b(log, "b"), c(log, "c"), d(log, "d");
    worker->hold();
    worker->post(&a, 0);
    ASSERT_TRUE(log.waitFor("run a"));
    worker->post(&b, 0);
    worker->post(&c, 0); // two posts during one job: the thread has been woken once
    a.open();
    ASSERT_TRUE(b.released.wait(5000));
    EXPECT_FALSE(c.released.wait(100));
    worker->resume();
    ASSERT_TRUE(c.released.wait(5000));
    worker->post(&d, 0); // resume ended the hold
    ASSERT_TRUE(d.released.wait(5000));
    worker->stop();
    EXPECT_EQ(log.events(), (std::vector<std::string>{"run a", "release a", "run b", "release b", "run c", "release c",
                                                      "run d", "release d"}));
}

TEST(WorkerThread, StopCancelsTheRunningJobWhichIsReleasedByTheThread)
{
    FSemaphore gone(0);
    auto* worker = new ObservedWorker(gone);
    JobLog log;
    TestJob running(log, "1", Gate::kUntilOpenedOrCancelled), queued(log, "2");
    worker->post(&running, 0);
    ASSERT_TRUE(log.waitFor("run 1"));
    worker->post(&queued, 0);
    worker->stop();
    EXPECT_TRUE(gone.wait(0)); // the thread ended within the wait: stop deleted the worker
    EXPECT_EQ(log.events(), (std::vector<std::string>{"run 1", "cancel 1", "cancel 2", "release 2", "release 1"}));
    EXPECT_EQ(running.releaseThread, running.runThread);
}

TEST(WorkerThread, AJobThatIgnoresItsCancelKeepsTheWorkerAliveUntilItReturns)
{
    FSemaphore gone(0);
    auto* worker = new ObservedWorker(gone);
    JobLog log;
    TestJob stubborn(log, "1", Gate::kUntilOpened);
    worker->post(&stubborn, 0);
    ASSERT_TRUE(log.waitFor("run 1"));
    worker->stop(); // gives up after its waits; the thread is let go, not cut off
    EXPECT_TRUE(stubborn.cancelled.load());
    EXPECT_FALSE(log.contains("release 1"));
    EXPECT_FALSE(gone.wait(0));
    stubborn.open();
    // The thread releases the job when it returns, then frees the worker.
    ASSERT_TRUE(stubborn.released.wait(5000));
    EXPECT_EQ(stubborn.releaseThread, stubborn.runThread);
    ASSERT_TRUE(gone.wait(5000));
    EXPECT_EQ(log.events(), (std::vector<std::string>{"run 1", "cancel 1", "release 1"}));
}

} // namespace
