// The auto-reset event: signal survives until a waiter takes it, pulse only reaches waiting threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "frame/base/fcondition.h"
#include "support/testlabels.h"

namespace {

using namespace std::chrono_literals;

// Pulses until the count of released threads reaches the target. After each pulse it gives the
// released thread time to count itself before pulsing again, so a slow wake-up on a loaded machine
// is not mistaken for a lost pulse (and a second pulse does not release a second thread early).
bool pulseUntil(FCondition& condition, std::atomic<int>& released, int target)
{
    for (int attempt = 0; attempt < 50 && released < target; ++attempt) {
        condition.pulse();
        for (int i = 0; i < 200 && released < target; ++i)
            std::this_thread::sleep_for(1ms);
    }
    return released == target;
}

} // namespace

OXBEAM_TEST_LABEL(threaded, "FCondition.*");
TEST(FCondition, SignalReleasesExactlyOneWaitAndResetClearsIt)
{
    FCondition condition("FCondition");
    EXPECT_FALSE(condition.waitFor(0));
    EXPECT_FALSE(condition.waitFor(10)) << "times out";

    condition.signal();
    EXPECT_TRUE(condition.waitFor(0));
    EXPECT_FALSE(condition.waitFor(0)) << "auto-reset";

    condition.signal();
    condition.signal();
    EXPECT_EQ(condition.wait(), 0);
    EXPECT_FALSE(condition.waitFor(0)) << "two signals are one";

    condition.signal();
    condition.reset();
    EXPECT_FALSE(condition.waitFor(0));
}

TEST(FCondition, PulseReachesOnlyThreadsWaitingAtThatMoment)
{
    FCondition condition;
    condition.pulse();
    EXPECT_FALSE(condition.waitFor(0)) << "nobody waited: the pulse is lost";
    condition.signal();
    condition.pulse();
    EXPECT_FALSE(condition.waitFor(0)) << "a pulse leaves the event clear";

    std::atomic<int> released{0};
    std::thread first([&] { condition.wait(); ++released; });
    std::thread second([&] { if (condition.waitFor(5000)) ++released; });
    ASSERT_TRUE(pulseUntil(condition, released, 1));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(released, 1) << "one pulse, one thread";
    ASSERT_TRUE(pulseUntil(condition, released, 2));
    first.join();
    second.join();
}

TEST(FCondition, SignalWithWaiterWakesItAndStaysClear)
{
    FCondition condition;
    std::atomic<int> released{0};
    std::thread waiter([&] { if (condition.waitFor(5000)) ++released; });
    std::this_thread::sleep_for(20ms);
    condition.signal();
    waiter.join();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(condition.waitFor(0));
}
