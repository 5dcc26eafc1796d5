// The re-entrant locks and the readers-writer lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "frame/base/cmobject.h"
#include "frame/base/flock.h"
#include "frame/base/frwlock.h"
#include "support/testlabels.h"

namespace {

using namespace std::chrono_literals;

// Waits up to two seconds for a condition another thread makes true.
template <class Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

bool otherThreadCanEnter(FLock& lock)
{
    bool entered = false;
    std::thread other([&] {
        entered = lock.tryEnter();
        if (entered)
            lock.leave();
    });
    other.join();
    return entered;
}

} // namespace

OXBEAM_TEST_LABEL(threaded, "FLock.*");
TEST(FLock, OwnerReentersAndOthersWaitUntilItLeavesAsOftenAsItEntered)
{
    FRecursiveLock lock("FRecursiveLock");
    EXPECT_TRUE(lock.enter());
    {
        FScopedLock nested(lock);
        EXPECT_TRUE(lock.tryEnter());
        lock.leave();
        EXPECT_FALSE(otherThreadCanEnter(lock));
    }
    EXPECT_FALSE(otherThreadCanEnter(lock));
    lock.leave();
    EXPECT_TRUE(otherThreadCanEnter(lock));
}

OXBEAM_TEST_LABEL(threaded, "FRwLock.*");
TEST(FRwLock, WriterWaitsForEveryReaderAndReadersWaitForTheWriter)
{
    FRwLock lock("FRwLock");
    ASSERT_TRUE(lock.isValid());
    lock.lockRead();
    std::thread secondReader([&] { lock.lockRead(); });
    secondReader.join(); // two readers are in together

    std::atomic<bool> writing{false};
    std::thread writer([&] {
        lock.lockWrite();
        writing = true;
        std::this_thread::sleep_for(20ms);
        writing = false;
        lock.unlockWrite();
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(writing);
    lock.unlockRead();
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(writing) << "one reader is still in";
    lock.unlockRead();
    ASSERT_TRUE(eventually([&] { return writing.load(); }));

    // A reader arriving during the write section waits for its end.
    lock.lockRead();
    EXPECT_FALSE(writing);
    lock.unlockRead();
    writer.join();
}

TEST(FRwLock, ReadersArePreferredOverAWaitingWriter)
{
    FRwLock lock;
    lock.lockRead();
    std::atomic<bool> wrote{false};
    std::thread writer([&] {
        lock.lockWrite();
        wrote = true;
        lock.unlockWrite();
    });
    std::this_thread::sleep_for(20ms);
    std::atomic<bool> read{false};
    std::thread reader([&] {
        lock.lockRead(); // gets in although the writer waits
        read = true;
        lock.unlockRead();
    });
    reader.join();
    EXPECT_TRUE(read);
    EXPECT_FALSE(wrote);
    lock.unlockRead();
    writer.join();
    EXPECT_TRUE(wrote);
}

TEST(FRwLock, WriterReentersAndReadsInsideItsSection)
{
    FRwLock lock;
    lock.lockWrite();
    lock.lockWrite();
    lock.lockRead();
    lock.unlockRead();
    lock.unlockWrite();

    std::atomic<bool> read{false};
    std::thread reader([&] {
        lock.lockRead();
        read = true;
        lock.unlockRead();
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(read) << "the writer entered twice and left once";
    lock.unlockWrite();
    reader.join();
    EXPECT_TRUE(read);
}

// An unlock without its lock is a caller's fault that the test build stops at, with its place.
TEST(FRwLockDeathTest, UnbalancedUnlocksAreStoppedByTheAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        void (*unbalanced)(FRwLock&);
    };
    const Case cases[] = {
        {"unlockRead without lockRead", [](FRwLock& lock) { lock.unlockRead(); }},
        {"unlockWrite without lockWrite", [](FRwLock& lock) { lock.unlockWrite(); }},
        {"unlockWrite by a reader", [](FRwLock& lock) { lock.lockRead(); lock.unlockWrite(); }},
        {"second unlockRead", [](FRwLock& lock) { lock.lockRead(); lock.unlockRead(); lock.unlockRead(); }},
    };
    for (const Case& c : cases) {
        FRwLock lock;
        EXPECT_DEATH(c.unbalanced(lock), "frwlock.cpp:[0-9]+: assertion failed") << c.what;
    }
}
