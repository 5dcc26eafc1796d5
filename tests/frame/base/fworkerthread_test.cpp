// The worker thread: jobs in order at the lowest priority, hold and resume, and stop with a job
// that returns when cancelled and with one that does not.
#include <gtest/gtest.h>

#include "frame/base/fworkerthread.h"
#include "testjob.h"
#include "support/testlabels.h"

namespace {

using WorkerThreadGate = TestJob::Gate;

// A worker whose destruction the test can wait for.
class ObservedWorker : public FWorkerThread {
public:
    explicit ObservedWorker(std::atomic<bool>& gone) : gone_(gone) {}

protected:
    ~ObservedWorker() override { gone_ = true; }

private:
    std::atomic<bool>& gone_;
};

OXBEAM_TEST_LABEL(threaded, "WorkerThread.*");
TEST(WorkerThread, RunsPostedJobsInOrderAtTheLowestPriority)
{
    std::atomic<bool> gone{false};
    auto* worker = new ObservedWorker(gone);
    EXPECT_EQ(FWorkerThread::getDefault(), worker);
    EXPECT_STREQ(worker->getName(), "");
    EXPECT_FALSE(worker->isStarted());

    JobLog log;
    TestJob first(log, "1", WorkerThreadGate::kUntilOpened), second(log, "2"), third(log, "3");
    ASSERT_TRUE(worker->post(&first, 7));
    EXPECT_TRUE(worker->isStarted());
    EXPECT_EQ(worker->getPriority(), FThread::kLowest);
    ASSERT_TRUE(log.waitFor("run 1"));
    ASSERT_TRUE(worker->post(&second, 8)); // while the first runs: right after it
    ASSERT_TRUE(worker->post(&third, 9));
    first.open();
    ASSERT_TRUE(third.waitReleased(5000));
    EXPECT_EQ(log.events(), (std::vector<std::string>{"run 1", "release 1", "run 2", "release 2", "run 3", "release 3"}));
    EXPECT_EQ(first.seenValue.load(), 7);
    EXPECT_EQ(first.runThread, first.releaseThread);
    EXPECT_NE(first.runThread, std::this_thread::get_id());

    worker->stop();
    EXPECT_TRUE(waitUntil(gone, 0));
    EXPECT_EQ(FWorkerThread::getDefault(), nullptr);

    // A worker never posted to is deleted at once; a named one names every worker thread.
    auto* idle = new ObservedWorker(gone);
    auto* named = new FWorkerThread("Cache");
    EXPECT_STREQ(idle->getName(), "Cache");
    idle->stop();
    EXPECT_TRUE(waitUntil(gone, 0));
    named->stop();
}

TEST(WorkerThread, HoldRunsOneJobPerWakeUp)
{
    auto* worker = new FWorkerThread();
    JobLog log;
    TestJob a(log, "a", WorkerThreadGate::kUntilOpened), b(log, "b"), c(log, "c"), d(log, "d");
    worker->hold();
    worker->post(&a, 0);
    ASSERT_TRUE(log.waitFor("run a"));
    worker->post(&b, 0);
    worker->post(&c, 0); // two posts during one job: the thread has been woken once
    a.open();
    ASSERT_TRUE(b.waitReleased(5000));
    EXPECT_FALSE(c.waitReleased(100));
    worker->resume();
    ASSERT_TRUE(c.waitReleased(5000));
    worker->post(&d, 0); // resume ended the hold
    ASSERT_TRUE(d.waitReleased(5000));
    worker->stop();
    EXPECT_EQ(log.events(), (std::vector<std::string>{"run a", "release a", "run b", "release b", "run c", "release c",
                                                      "run d", "release d"}));
}

TEST(WorkerThread, StopCancelsTheRunningJobWhichIsReleasedByTheThread)
{
    std::atomic<bool> gone{false};
    auto* worker = new ObservedWorker(gone);
    JobLog log;
    TestJob running(log, "1", WorkerThreadGate::kUntilOpenedOrCancelled), queued(log, "2");
    worker->post(&running, 0);
    ASSERT_TRUE(log.waitFor("run 1"));
    worker->post(&queued, 0);
    worker->stop();
    EXPECT_TRUE(waitUntil(gone, 0)); // the thread ended within the wait: stop deleted the worker
    // The running job may return while stop still empties the queue: the order between the two
    // jobs is open, not what each one was told.
    std::vector<std::string> events = log.events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 2), (std::vector<std::string>{"run 1", "cancel 1"}));
    for (const char* expected : {"cancel 2", "release 2", "release 1"})
        EXPECT_TRUE(log.contains(expected)) << expected;
    EXPECT_FALSE(log.contains("run 2"));
    EXPECT_EQ(running.releaseThread, running.runThread);
}

TEST(WorkerThread, AJobThatIgnoresItsCancelKeepsTheWorkerAliveUntilItReturns)
{
    std::atomic<bool> gone{false};
    auto* worker = new ObservedWorker(gone);
    JobLog log;
    TestJob stubborn(log, "1", WorkerThreadGate::kUntilOpened);
    worker->post(&stubborn, 0);
    ASSERT_TRUE(log.waitFor("run 1"));
    worker->stop(); // gives up after its waits; the thread is let go, not cut off
    EXPECT_TRUE(stubborn.cancelled.load());
    EXPECT_FALSE(log.contains("release 1"));
    EXPECT_FALSE(waitUntil(gone, 0));
    stubborn.open();
    // The thread releases the job when it returns, then frees the worker.
    ASSERT_TRUE(stubborn.waitReleased(5000));
    EXPECT_EQ(stubborn.releaseThread, stubborn.runThread);
    ASSERT_TRUE(waitUntil(gone, 5000));
    EXPECT_EQ(log.events(), (std::vector<std::string>{"run 1", "cancel 1", "release 1"}));
}

} // namespace
