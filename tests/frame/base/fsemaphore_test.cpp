// The counting semaphore, the counter-fronted semaphore and the interlocked adds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "frame/base/fatomic.h"
#include "frame/base/fsemaphore.h"
#include "support/testlabels.h"

using namespace std::chrono_literals;

OXBEAM_TEST_LABEL(threaded, "FSemaphore.*");
TEST(FSemaphore, UnitsAreCountedAndTheMaximumHolds)
{
    FSemaphore semaphore(2, "FSemaphore");
    ASSERT_TRUE(semaphore.isValid());
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0)) << "no unit: returns at once";
    EXPECT_FALSE(semaphore.wait(10));

    EXPECT_TRUE(semaphore.release(3));
    EXPECT_FALSE(semaphore.release(FSemaphore::kMaximum)) << "would pass the maximum";
    EXPECT_FALSE(semaphore.release(0));
    EXPECT_FALSE(semaphore.release(-1));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));

    FSemaphore full(FSemaphore::kMaximum);
    EXPECT_FALSE(full.release(1));

    FSemaphore broken(-1);
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.release(1));
    EXPECT_FALSE(broken.wait(-1)) << "an unusable semaphore never blocks";
}

TEST(FSemaphore, NegativeTimeOutWaitsUntilReleased)
{
    FSemaphore semaphore(0);
    std::atomic<bool> taken{false};
    std::thread waiter([&] { taken = semaphore.wait(-5); });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(taken);
    semaphore.release(1);
    waiter.join();
    EXPECT_TRUE(taken);
}

OXBEAM_TEST_LABEL(threaded, "FLightSemaphore.*");
TEST(FLightSemaphore, OnlyAWaitingThreadTouchesTheBlockingSemaphore)
{
    FLightSemaphore semaphore("ChainSync 1");
    EXPECT_FALSE(semaphore.release(1)) << "nobody waited";
    EXPECT_EQ(semaphore.getCount(), 1);
    EXPECT_FALSE(semaphore.acquire(1)) << "the unit was there: no wait";
    EXPECT_EQ(semaphore.getCount(), 0);

    std::atomic<bool> acquired{false};
    std::thread waiter([&] { acquired = semaphore.acquire(1); });
    while (semaphore.getCount() != -1)
        std::this_thread::yield();
    std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(acquired);
    EXPECT_TRUE(semaphore.release(1));
    waiter.join();
    EXPECT_TRUE(acquired);
    EXPECT_EQ(semaphore.getCount(), 0);

    EXPECT_FALSE(semaphore.add(2));
    EXPECT_FALSE(semaphore.acquireSpin(2));
    EXPECT_FALSE(semaphore.add(-1));
    EXPECT_TRUE(semaphore.add(1)) << "negative before";
}

TEST(FLightSemaphore, SpinningAcquireEndsWhenTheCounterRecovers)
{
    FLightSemaphore semaphore;
    std::atomic<bool> acquired{false};
    std::thread spinner([&] { acquired = semaphore.acquireSpin(1); });
    while (semaphore.getCount() != -1)
        std::this_thread::yield();
    EXPECT_FALSE(acquired);
    semaphore.add(1);
    spinner.join();
    EXPECT_TRUE(acquired);
}

TEST(FLightSemaphore, ChainedWorkersRunInTurn)
{
    // The way worker threads chain: each acquires its own and releases the next one's.
    constexpr int kWorkers = 4;
    constexpr int kRounds = 200;
    std::vector<std::unique_ptr<FLightSemaphore>> sync;
    for (int i = 0; i < kWorkers; ++i)
        sync.push_back(std::make_unique<FLightSemaphore>());
    std::vector<int> order;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int round = 0; round < kRounds; ++round) {
                sync[w]->acquire(1);
                order.push_back(w);
                sync[(w + 1) % kWorkers]->release(1);
            }
        });
    sync[0]->release(1);
    for (auto& worker : workers)
        worker.join();
    ASSERT_EQ(order.size(), static_cast<size_t>(kWorkers * kRounds));
    for (size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(order[i], static_cast<int>(i % kWorkers));
}

OXBEAM_TEST_LABEL(threaded, "Atomic.*");
TEST(Atomic, AddsReturnTheValueBeforeAndLoseNoUpdate)
{
    int32_t value = 5;
    EXPECT_EQ(atomicIncrement(value), 5);
    EXPECT_EQ(atomicDecrement(value), 6);
    EXPECT_EQ(atomicAdd(value, -10), 5);
    EXPECT_EQ(value, -5);
    int32_t top = 2147483647;
    EXPECT_EQ(atomicIncrement(top), 2147483647);
    EXPECT_EQ(top, -2147483647 - 1) << "wraps like the platform's interlocked add";

    int32_t shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                atomicIncrement(shared);
                atomicAdd(shared, 2);
                atomicDecrement(shared);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared, 4 * 10000 * 2);
}
