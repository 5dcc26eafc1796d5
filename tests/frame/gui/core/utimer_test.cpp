// Timers: ticks as message 1001 through the idle step against a test clock, stopping, timers
// without owner or never started, and handlers that start and stop timers while they tick.
#include <gtest/gtest.h>

#include <vector>

#include "frame/base/fclassregistry.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/base/messagetestsupport.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/utimer.h"
#include "support/testlabels.h"

namespace {

class Timer : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller.setClock([this] { return clock; });
    }
    // Moves the clock on and runs the idle step once.
    void advance(int64_t milliseconds)
    {
        clock += milliseconds;
        controller.idle();
    }

    int64_t clock = 1000;
    UController controller;
};

// Records the timer of each tick.
struct TickCounter : CmObject {
    std::vector<UTimer*> ticks;
    std::function<void(UTimer*)> hook;
    int32_t handleMessage(FMessage& message) override
    {
        EXPECT_TRUE(message.isId(UTimer::kTickMessage));
        auto* timer = static_cast<UTimer*>(message.getObject("Timer"));
        ticks.push_back(timer);
        if (hook)
            hook(timer);
        return 1;
    }
};

OXBEAM_TEST_LABEL(threaded, "Timer.*");
TEST_F(Timer, TicksEveryPeriodThroughTheIdleStep)
{
    TickCounter owner;
    UTimer* timer = controller.startTimer(&owner, 7, 100);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isRunning());
    EXPECT_EQ(timer->getOwner(), &owner);
    EXPECT_EQ(timer->getTag(), 7);
    EXPECT_EQ(timer->getPeriod(), 100);

    advance(0);
    advance(99);
    EXPECT_TRUE(owner.ticks.empty());
    advance(1);
    ASSERT_EQ(owner.ticks.size(), 1u);
    EXPECT_EQ(owner.ticks[0], timer);
    advance(100);
    EXPECT_EQ(owner.ticks.size(), 2u);
    // Late by several periods: one tick, and the next a period after it.
    advance(450);
    EXPECT_EQ(owner.ticks.size(), 3u);
    advance(99);
    EXPECT_EQ(owner.ticks.size(), 3u);
    advance(1);
    EXPECT_EQ(owner.ticks.size(), 4u);

    timer->stop(); // released: the sanitizer reports a leak or a use after this otherwise
    advance(1000);
    EXPECT_EQ(owner.ticks.size(), 4u);
}

TEST_F(Timer, TimersTickIndependentlyAndTickHandlersMayPost)
{
    TickCounter fast, slow;
    RecordingReceiver receiver;
    fast.hook = [&](UTimer*) { FMessenger::postMessage(&receiver, makeMessage(5)); };
    UTimer* a = controller.startTimer(&fast, 1, 30);
    UTimer* b = controller.startTimer(&slow, 2, 100);
    for (int i = 0; i < 10; ++i)
        advance(10);
    EXPECT_EQ(fast.ticks.size(), 3u);
    EXPECT_EQ(slow.ticks.size(), 1u);
    // What a tick handler posts arrives in the same idle step.
    EXPECT_EQ(receiver.ids.size(), 3u);
    a->stop();
    b->stop();
}

TEST_F(Timer, HandlersMayStopAndStartTimersWhileTheyTick)
{
    TickCounter owner;
    UTimer* first = nullptr;
    UTimer* second = nullptr;
    UTimer* replacement = nullptr;
    // The first tick stops both due timers and starts another; the stopped second must not tick.
    owner.hook = [&](UTimer* timer) {
        if (timer == first && !replacement) {
            first->stop();
            second->stop();
            replacement = controller.startTimer(&owner, 3, 50);
        }
    };
    first = controller.startTimer(&owner, 1, 20);
    second = controller.startTimer(&owner, 2, 20);
    advance(20);
    ASSERT_EQ(owner.ticks.size(), 1u);
    ASSERT_NE(replacement, nullptr);
    advance(50);
    EXPECT_EQ(owner.ticks.size(), 2u);
    EXPECT_EQ(owner.ticks.back(), replacement);
    replacement->stop();
}

TEST_F(Timer, WithoutOwnerOrNeverStarted)
{
    // A timer whose owner is null runs but is never delivered.
    UTimer* orphan = controller.startTimer(nullptr, 0, 10);
    EXPECT_TRUE(orphan->isRunning());
    advance(50);
    controller.dispatchTimer(orphan);
    controller.dispatchTimer(nullptr);
    orphan->stop();

    // A period below the minimum ticks at the minimum, never in a busy loop.
    TickCounter owner;
    UTimer* quick = controller.startTimer(&owner, 0, 0);
    advance(5);
    EXPECT_TRUE(owner.ticks.empty());
    advance(5);
    EXPECT_EQ(owner.ticks.size(), 1u);
    quick->stop();

    // Made by name: no owner, tag 0, period 50, not running; stopping only releases it.
    auto* byName = static_cast<UTimer*>(FClassRegistry::get()->find("UTimer")->createObject());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getOwner(), nullptr);
    EXPECT_EQ(byName->getTag(), 0);
    EXPECT_EQ(byName->getPeriod(), 50);
    EXPECT_FALSE(byName->isRunning());
    EXPECT_EQ(byName->handleMessage(*FRef<FMessage>::adopt(new FMessage(1))), 0);
    byName->stop();
    controller.stopTimer(nullptr);
}

TEST_F(Timer, ClonesCopyTheFieldsAndStoppingAcloneLeavesTheTimerRunning)
{
    TickCounter owner;
    UTimer* timer = controller.startTimer(&owner, 4, 40);
    auto* copy = static_cast<UTimer*>(timer->clone());
    EXPECT_EQ(copy->getOwner(), &owner);
    EXPECT_EQ(copy->getTag(), 4);
    EXPECT_EQ(copy->getPeriod(), 40);
    EXPECT_EQ(copy->getTimerId(), timer->getTimerId());
    copy->stop(); // not a running timer of the controller: only released
    advance(40);
    EXPECT_EQ(owner.ticks.size(), 1u);
    timer->stop();
}

OXBEAM_TEST_LABEL(threaded, "TimerController.*");
TEST(TimerController, TimersOutliveTheControllerAsHandles)
{
    TickCounter owner;
    UTimer* timer = nullptr;
    {
        UController controller;
        timer = controller.startTimer(&owner, 0, 10);
    }
    EXPECT_FALSE(timer->isRunning());
    timer->stop(); // no controller: just released
}

} // namespace
