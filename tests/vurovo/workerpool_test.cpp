// The engine's helper threads: every job of every batch runs exactly once, whether the helpers are
// already running in the block or have to be woken for it, and stopping never waits on a sleeper.
#include "vurovo/workerpool.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "support/testlabels.h"

namespace {

struct Tally {
    std::array<std::atomic<int>, 64> runs{};
    std::atomic<int> onHelpers{0};
};

void count(void* context, int index, int worker)
{
    auto& tally = *static_cast<Tally*>(context);
    tally.runs[index].fetch_add(1);
    if (worker > 0)
        tally.onHelpers.fetch_add(1);
    // Long enough that the helpers find jobs left to claim.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
    while (std::chrono::steady_clock::now() < until) {
    }
}

} // namespace

OXBEAM_TEST_LABEL(threaded, "WorkerPool.*");
TEST(WorkerPool, EveryJobRunsOnceInBlocksBackToBackAndAfterThePoolSlept)
{
    vurovo::WorkerPool pool;
    ASSERT_TRUE(pool.start(3));
    int helped = 0;
    for (int block = 0; block < 60; ++block) {
        pool.beginBlock();
        for (int batch = 0; batch < 3; ++batch) {
            Tally tally;
            const int jobs = 1 + (block * 7 + batch * 13) % 64;
            pool.run(jobs, count, &tally);
            for (int j = 0; j < 64; ++j)
                ASSERT_EQ(tally.runs[j].load(), j < jobs ? 1 : 0) << "block " << block << " batch " << batch;
            helped += tally.onHelpers.load();
        }
        pool.endBlock();
        if (block % 10 == 9) // long enough between blocks for the helpers to go to sleep
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(helped, 0);
    pool.stop();
    EXPECT_EQ(pool.helpers(), 0);

    // Without helpers the engine thread runs every job itself.
    Tally alone;
    pool.run(5, count, &alone);
    EXPECT_EQ(alone.runs[4].load(), 1);
    EXPECT_EQ(alone.onHelpers.load(), 0);
}
