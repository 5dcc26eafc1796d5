// The thread pool: threads started one per submission up to the maximum, jobs taken in the order
// submitted, shutdown cancelling what is queued, and many jobs on many threads.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "frame/base/fthreadworker.h"
#include "testjob.h"
#include "support/testlabels.h"

namespace {

using Gate = TestJob::Gate;

std::vector<std::unique_ptr<TestJob>> makeJobs(JobLog& log, int n, Gate gate)
{
    std::vector<std::unique_ptr<TestJob>> jobs;
    for (int i = 1; i <= n; ++i)
        jobs.push_back(std::make_unique<TestJob>(log, std::to_string(i), gate));
    return jobs;
}

OXBEAM_TEST_LABEL(threaded, "ThreadPool.*");
TEST(ThreadPool, OneThreadPerSubmitUpToTheMaximum)
{
    auto* pool = new FThreadWorker("Audio Slave", 0, 1);
    EXPECT_EQ(pool->getMaxThreads(), FThreadWorker::processorCount());
    EXPECT_GE(FThreadWorker::processorCount(), 1);
    pool->shutdown(); // never used: no thread to wait for

    JobLog log;
    auto jobs = makeJobs(log, 5, Gate::kUntilOpened);
    pool = new FThreadWorker("Pool", 2, 1);
    for (size_t i = 0; i < jobs.size(); ++i) {
        ASSERT_TRUE(pool->submit(jobs[i].get(), static_cast<int32_t>(100 + i)));
        EXPECT_EQ(pool->getThreadCount(), std::min<int32_t>(static_cast<int32_t>(i) + 1, 2));
    }
    // Two threads take jobs 1 and 2; each job freed next goes to the head of the queue.
    ASSERT_TRUE(log.waitFor("run 1") && log.waitFor("run 2"));
    EXPECT_FALSE(log.contains("run 3"));
    jobs[0]->open();
    ASSERT_TRUE(log.waitFor("run 3"));
    EXPECT_FALSE(log.contains("run 4"));
    jobs[2]->open();
    ASSERT_TRUE(log.waitFor("run 4"));
    jobs[1]->open();
    ASSERT_TRUE(log.waitFor("run 5"));
    jobs[3]->open();
    jobs[4]->open();
    for (auto& job : jobs)
        ASSERT_TRUE(job->waitReleased(5000));
    EXPECT_EQ(jobs[4]->seenValue.load(), 104);
    EXPECT_EQ(pool->getRunning(), 2);
    pool->shutdown();
    for (auto& job : jobs)
        EXPECT_FALSE(job->cancelled.load());
}

TEST(ThreadPool, ShutdownCancelsAndReleasesQueuedJobsAndRefusesNewOnes)
{
    JobLog log;
    auto jobs = makeJobs(log, 4, Gate::kUntilOpened);
    auto* pool = new FThreadWorker("Pool", 1, 0);
    for (auto& job : jobs)
        ASSERT_TRUE(pool->submit(job.get(), 0));
    ASSERT_TRUE(log.waitFor("run 1"));
    // The running job is not told anything: shutdown waits for it, so it is ended from here.
    std::thread owner([pool] { pool->shutdown(); });
    ASSERT_TRUE(log.waitFor("release 4"));
    TestJob late(log, "late");
    EXPECT_FALSE(pool->submit(&late, 0)); // the pool is still there: its last thread runs
    jobs[0]->open();
    owner.join();
    EXPECT_EQ(log.events(), (std::vector<std::string>{"run 1", "cancel 2", "release 2", "cancel 3", "release 3",
                                                      "cancel 4", "release 4", "release 1"}));
}

// Frees itself in release, as most callers' jobs do.
class CountingJob : public FThreadJob {
public:
    explicit CountingJob(std::atomic<int>& sum) : sum_(sum) {}
    void run(int32_t value) override { sum_.fetch_add(value); }
    void release() override { delete this; }
    void cancel() override {}

private:
    std::atomic<int>& sum_;
};

TEST(ThreadPool, ManyJobsOnManyThreadsRunOnceEach)
{
    std::atomic<int> sum{0};
    auto* pool = new FThreadWorker("Pool", 4, 1);
    constexpr int kJobs = 2000;
    for (int i = 1; i <= kJobs; ++i)
        ASSERT_TRUE(pool->submit(new CountingJob(sum), i));
    for (int i = 0; i < 5000 && sum.load() != kJobs * (kJobs + 1) / 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(sum.load(), kJobs * (kJobs + 1) / 2);
    EXPECT_EQ(pool->getThreadCount(), 4);
    pool->shutdown();
}

} // namespace
