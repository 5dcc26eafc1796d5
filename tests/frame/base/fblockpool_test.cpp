// The block pool: recycling, the cap on free blocks, oversize requests and several threads at once.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <unordered_set>
#include <vector>

#include "frame/base/fblockpool.h"
#include "support/testlabels.h"

OXBEAM_TEST_LABEL(threaded, "FBlockPool.*");
TEST(FBlockPool, ReleasedBlockIsTheNextOneAllocated)
{
    FBlockPool pool(2000, 48);
    void* first = pool.allocate(48);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.countFree(), 0);
    pool.release(first, 48);
    EXPECT_EQ(pool.countFree(), 1);
    EXPECT_EQ(pool.allocate(48), first);
    EXPECT_EQ(pool.countFree(), 0);
    pool.release(first, 48);
}

TEST(FBlockPool, KeepsAtMostTheMaximumAndGivesTheRestToTheHeap)
{
    FBlockPool pool(2000, 16);
    std::vector<void*> blocks;
    for (int i = 0; i < 2001; ++i)
        blocks.push_back(pool.allocate());
    for (void* block : blocks)
        pool.release(block);
    EXPECT_EQ(pool.countFree(), 2000);
}

// A request bigger than the block must never be answered with a pooled block; the sanitizers catch
// a write past the block if it were.
TEST(FBlockPool, OversizeRequestsGoToTheHeapAndNeverReachTheFreeList)
{
    FBlockPool pool(10, 16);
    void* small = pool.allocate(16);
    pool.release(small, 16);
    void* big = pool.allocate(256);
    EXPECT_NE(big, small);
    std::memset(big, 0xab, 256);
    pool.release(big, 256);
    EXPECT_EQ(pool.countFree(), 1);
    EXPECT_EQ(pool.allocate(16), small);
    pool.release(small, 16);
}

TEST(FBlockPool, BlocksRecycleAcrossEightThreads)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    constexpr int kHeld = 16;
    FBlockPool pool(64, 64);
    std::vector<std::thread> threads;
    std::vector<int> faults(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&pool, &faults, t] {
            void* held[kHeld];
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < kHeld; ++i) {
                    held[i] = pool.allocate(64);
                    std::memset(held[i], t, 64); // the whole block is the owner's
                }
                for (int i = 0; i < kHeld; ++i) {
                    const auto* bytes = static_cast<const unsigned char*>(held[i]);
                    if (bytes[0] != t || bytes[63] != t)
                        ++faults[t]; // another thread was handed the same block
                    pool.release(held[i], 64);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(faults[t], 0) << "thread " << t;
    // The unlocked look may let a few threads past the cap at once, never more than one each.
    EXPECT_LE(pool.countFree(), 64 + kThreads);
    std::unordered_set<void*> seen;
    while (pool.countFree() > 0) {
        void* block = pool.allocate(64);
        EXPECT_TRUE(seen.insert(block).second) << "a block stood twice on the free list";
        ::operator delete(block);
    }
}
