// The locked pointer queue: both ends, and many producers and consumers at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "collect/flockedqueue.h"
#include "support/testlabels.h"

namespace {

int* slot(std::vector<int>& values, int i) { return &values[static_cast<size_t>(i)]; }

OXBEAM_TEST_LABEL(threaded, "LockedQueue.*");
TEST(LockedQueue, BothEnds)
{
    std::vector<int> values(5);
    FLockedQueue queue;
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_EQ(queue.popBack(), nullptr);
    EXPECT_TRUE(queue.isEmpty());
    ASSERT_TRUE(queue.push(slot(values, 1)));
    ASSERT_TRUE(queue.push(slot(values, 2)));
    ASSERT_TRUE(queue.pushFront(slot(values, 0)));
    ASSERT_TRUE(queue.push(slot(values, 3)));
    EXPECT_EQ(queue.getCount(), 4);
    EXPECT_EQ(queue.popBack(), slot(values, 3)); // the latest push
    EXPECT_EQ(queue.pop(), slot(values, 0));     // pushFront went before all others
    EXPECT_EQ(queue.pop(), slot(values, 1));
    EXPECT_EQ(queue.popBack(), slot(values, 2));
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_EQ(queue.getCount(), 0);
    // Nodes left at destruction are freed, not what they point to.
    queue.push(slot(values, 4));
    queue.pushFront(slot(values, 4));
}

TEST(LockedQueue, ManyProducersAndConsumersSeeEveryItemOnce)
{
    constexpr int kProducers = 4, kPerProducer = 5000, kTotal = kProducers * kPerProducer;
    std::vector<int> items(kTotal);
    std::vector<std::atomic<int>> seen(kTotal);
    FLockedQueue queue;
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                void* item = slot(items, p * kPerProducer + i);
                // Producers use both ends so the links are exercised from both sides.
                (i % 3 == 0 ? queue.pushFront(item) : queue.push(item));
            }
        });
    for (int c = 0; c < 4; ++c)
        threads.emplace_back([&, c] {
            while (taken.load() < kTotal) {
                void* item = c % 2 ? queue.pop() : queue.popBack();
                if (!item) {
                    std::this_thread::yield();
                    continue;
                }
                seen[static_cast<size_t>(static_cast<int*>(item) - items.data())].fetch_add(1);
                taken.fetch_add(1);
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < kTotal; ++i)
        ASSERT_EQ(seen[static_cast<size_t>(i)].load(), 1) << i;
    EXPECT_TRUE(queue.isEmpty());
}

} // namespace
