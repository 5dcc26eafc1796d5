// The controller's message loop: the 10 ms idle step and its listeners, objects handed over by other
// threads, the quit protocol, input made up by other programs, and a loop that waits instead of
// polling.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "controllertestsupport.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "support/testlabels.h"

namespace {

// Counts message 1000 and runs an action on each.
struct IdleListener : CmObject {
    int32_t heard = 0;
    std::function<void()> onIdle;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UController::kIdleMessage))
            return 0;
        ++heard;
        if (onIdle)
            onIdle();
        return 1;
    }
};

// Notes the thread it was destroyed on.
struct Parcel : FThreadShared {
    std::thread::id* releasedOn;
    explicit Parcel(std::thread::id* into) : releasedOn(into) {}
    ~Parcel() override { *releasedOn = std::this_thread::get_id(); }
};

struct ControllerLoop : ControllerFixture, ::testing::Test {};

OXBEAM_TEST_LABEL(threaded, "ControllerLoop.*");
TEST_F(ControllerLoop, IdleListenersHearMessage1000EveryTenMillisecondsOfTheClock)
{
    IdleListener listener;
    controller.addIdleListener(&listener);
    controller.addIdleListener(&listener); // once only
    std::vector<int64_t> heardAt;
    listener.onIdle = [&] { heardAt.push_back(clock); };
    // Messages keep coming every millisecond: the idle step still runs on time.
    for (int32_t ms = 0; ms < 100; ++ms, ++clock)
        feed(message(UNativeMessage::kOther));
    EXPECT_EQ(heardAt, (std::vector<int64_t>{1000, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090}));
    EXPECT_EQ(dispatched.size(), 100u);

    controller.removeIdleListener(&listener);
    clock += 10;
    feed(message(UNativeMessage::kOther));
    EXPECT_EQ(listener.heard, 10);
}

TEST_F(ControllerLoop, AQuietProgramTakesItsIdleStepTenTimesASecondUntilTheNextMessage)
{
    IdleListener listener;
    controller.addIdleListener(&listener);
    std::vector<int64_t> heardAt;
    listener.onIdle = [&] { heardAt.push_back(clock); };
    // One key, then only timers' messages for two and a half seconds: a second of 10 ms steps, then
    // the quiet interval.
    feed(message(UNativeMessage::kKeyDown));
    for (int32_t ms = 0; ms < 2500; ++ms, ++clock)
        feed(message(UNativeMessage::kTimer));
    ASSERT_GE(heardAt.size(), 100u);
    EXPECT_EQ(heardAt[1] - heardAt[0], UController::kIdleInterval);
    EXPECT_EQ(heardAt.back() - heardAt[heardAt.size() - 2], UController::kQuietIdleInterval);
    EXPECT_LE(heardAt.size(), size_t(UController::kQuietAfter / UController::kIdleInterval + 1500 / 100 + 2));

    // The next input is answered by a prompt idle step, and the short interval is back.
    const size_t before = heardAt.size();
    const int64_t inputAt = clock;
    feed(message(UNativeMessage::kMouseMove));
    for (int32_t ms = 0; ms < 35; ++ms, ++clock)
        feed(message(UNativeMessage::kTimer));
    ASSERT_GE(heardAt.size(), before + 3);
    EXPECT_LE(heardAt[before] - inputAt, UController::kIdleInterval);
    EXPECT_EQ(heardAt[before + 1] - heardAt[before], UController::kIdleInterval);
    controller.removeIdleListener(&listener);
}

TEST_F(ControllerLoop, AFailingHandlerIsLoggedAndTheLoopGoesOn)
{
    IdleListener listener;
    bool fail = true;
    listener.onIdle = [&] {
        if (fail)
            throw std::runtime_error("idle step broke");
    };
    controller.addIdleListener(&listener);
    {
        FLogCapture log;
        feed(message(UNativeMessage::kOther));
        EXPECT_TRUE(log.contains("Messages: A message handler failed: idle step broke"));
    }
    fail = false;
    clock += 10;
    feed(message(UNativeMessage::kOther));
    EXPECT_EQ(listener.heard, 2);
    controller.removeIdleListener(&listener);
}

TEST_F(ControllerLoop, AListenerAddedDuringTheBroadcastHearsIt)
{
    IdleListener first, second;
    first.onIdle = [&] { controller.addIdleListener(&second); };
    controller.addIdleListener(&first);
    controller.idle();
    EXPECT_EQ(second.heard, 1);
    controller.removeIdleListener(&first);
    controller.removeIdleListener(&second);
}

TEST_F(ControllerLoop, ObjectsHandedOverByWorkersAreReleasedOnTheMainThread)
{
    std::thread::id releasedOn;
    std::thread worker([&] { controller.postDeferred(new Parcel(&releasedOn)); });
    worker.join();
    EXPECT_EQ(releasedOn, std::thread::id());
    controller.idle();
    EXPECT_EQ(releasedOn, std::this_thread::get_id());

    // Handed over after the last idle step: the end of the loop releases it.
    std::thread::id late;
    site.canQuitAnswers = {true};
    IdleListener quitter;
    quitter.onIdle = [&] {
        controller.postDeferred(new Parcel(&late));
        controller.setIdleSuspended(true); // no further idle step before the loop ends
        controller.quit();
    };
    controller.addIdleListener(&quitter);
    useTickingClock();
    controller.run(nullptr);
    EXPECT_EQ(late, std::this_thread::get_id());
    controller.removeIdleListener(&quitter);
}

TEST_F(ControllerLoop, QuittingAsksTheApplicationThenEveryWindow)
{
    // The application refuses once, then a window refuses once, then both agree.
    site.canQuitAnswers = {false, true, true};
    site.closeAnswers = {false, true};
    int32_t rounds = 0;
    IdleListener quitter;
    quitter.onIdle = [&] {
        ++rounds;
        controller.quit();
    };
    controller.addIdleListener(&quitter);
    useTickingClock();
    controller.run(nullptr);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(site.canQuitCalls, 3);
    EXPECT_EQ(site.closeCalls, 2);
    EXPECT_TRUE(UController::isQuitting());
    controller.removeIdleListener(&quitter);
}

TEST_F(ControllerLoop, TheEndOfTheSessionGoesThroughTheApplication)
{
    site.canQuitAnswers = {false, true};
    queue.post(message(UNativeMessage::kEndSession));
    IdleListener second;
    second.onIdle = [&] {
        if (site.canQuitCalls == 1 && !queue.hasMessage())
            queue.post(message(UNativeMessage::kEndSession));
    };
    controller.addIdleListener(&second);
    useTickingClock();
    controller.run(nullptr);
    // The first end was refused (the user cancelled saving); the second was agreed to.
    EXPECT_EQ(site.canQuitCalls, 2);
    EXPECT_EQ(site.closeCalls, 1);
    controller.removeIdleListener(&second);
}

TEST_F(ControllerLoop, AKeyCarriesTheModifiersHeldWhenItWasPressed)
{
    struct ModifierField : LoggingWindow {
        using LoggingWindow::LoggingWindow;
        std::vector<int32_t> modifiers;
        bool onKeyDown(const UKeyCode& key) override
        {
            modifiers.push_back(key.modifiers);
            return true;
        }
    };
    std::vector<std::string> log;
    auto* window = new ModifierField(&log, URect(0, 0, 100, 100), "w");
    window->setWantsFocus(true);
    controller.setFocusView(window);
    // Shift was let go before the letter was handled: the letter was still typed with Shift.
    UNativeMessage letter = key(UNativeMessage::kKeyDown, 'y', window);
    letter.modifiers = UKeyCode::kShift;
    feed(letter);
    UNativeMessage plain = key(UNativeMessage::kKeyDown, 'y', window);
    plain.modifiers = 0;
    feed(plain);
    EXPECT_EQ(window->modifiers, (std::vector<int32_t>{UKeyCode::kShift, 0}));
    controller.forgetView(window);
    window->release();
}

TEST_F(ControllerLoop, InputMadeUpByOtherProgramsIsIgnored)
{
    std::vector<std::string> keys;
    auto* window = new LoggingWindow(&keys, URect(0, 0, 100, 100), "w");
    auto* field = new LoggingWindow(&keys, URect(10, 10, 50, 50), "field");
    window->addView(field);
    field->setWantsFocus(true);
    controller.setFocusView(field);

    for (const UNativeMessage::Kind kind : {UNativeMessage::kMouseDown, UNativeMessage::kMouseUp,
                                            UNativeMessage::kMouseMove, UNativeMessage::kMouseWheel,
                                            UNativeMessage::kKeyDown, UNativeMessage::kKeyUp}) {
        UNativeMessage m = key(kind, 'a', window);
        m.synthetic = true;
        feed(m);
    }
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(queue.isKeyHeld('a'));
    UNativeMessage paint = message(UNativeMessage::kPaint, window);
    paint.synthetic = true; // not input: it goes on
    feed(paint);
    EXPECT_EQ(dispatched.size(), 1u);

    feed(key(UNativeMessage::kKeyDown, 'a', window));
    EXPECT_EQ(keys, (std::vector<std::string>{"key field 0"}));
    controller.forgetView(field);
    window->release();
}

OXBEAM_TEST_LABEL(threaded, "ControllerWaiting.*");
TEST(ControllerWaiting, TheLoopWaitsOnTheQueueInsteadOfPolling)
{
    UController controller;
    UMessageQueue queue([&controller] { return controller.now(); });
    controller.setMessageSource(&queue);
    IdleListener listener;
    controller.addIdleListener(&listener);
    const int64_t start = controller.now();
    while (controller.now() - start < 200)
        controller.processMessage();
    // About one wake-up per idle step: 20 in 200 ms; a polling loop would wake thousands of times.
    EXPECT_GE(listener.heard, 10);
    EXPECT_LE(queue.getWakeCount(), 2 * listener.heard + 5);

    // A mouse loop calling the idle step on every pass does not spin either.
    listener.heard = 0;
    const int64_t loopStart = controller.now();
    int32_t passes = 0;
    while (controller.now() - loopStart < 100) {
        controller.flushPaintAndTimers();
        ++passes;
    }
    EXPECT_LE(passes, 40);
    EXPECT_GE(listener.heard, 5);

    // A message ends the wait at once.
    std::thread poster([&queue] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        UNativeMessage m;
        m.kind = UNativeMessage::kOther;
        queue.post(m);
    });
    controller.processMessage();
    poster.join();
    controller.removeIdleListener(&listener);
}

TEST(ControllerWaiting, LoopsThatHoldOffTheIdleStepStillWait)
{
    // An alert holds the idle step off while its loop runs; so do the loops of long work.
    UController controller;
    UMessageQueue queue([&controller] { return controller.now(); });
    controller.setMessageSource(&queue);
    const bool wasSuspended = controller.setIdleSuspended(true);
    const int64_t start = controller.now();
    while (controller.now() - start < 200)
        controller.processMessage();
    EXPECT_LE(queue.getWakeCount(), 50) << "a held-off step that stays due leaves the loop nothing to wait for";

    int32_t passes = 0;
    const int64_t loopStart = controller.now();
    while (controller.now() - loopStart < 100) {
        controller.flushPaintAndTimers();
        ++passes;
    }
    EXPECT_LE(passes, 40);
    controller.setIdleSuspended(wasSuspended);
}

TEST_F(ControllerLoop, AModalLoopEndsWhenTheProgramIsAskedToQuit)
{
    // SIGTERM or the end of the session while a dialog waits: the dialog ends unanswered.
    IdleListener stopper;
    stopper.onIdle = [&] {
        if (stopper.heard == 3)
            controller.quit();
        if (stopper.heard > 50) // the loop did not end: stop it so that the test fails, not hangs
            controller.endModal(nullptr);
    };
    controller.addIdleListener(&stopper);
    useTickingClock();
    controller.runModal(nullptr);
    controller.removeIdleListener(&stopper);
    EXPECT_LT(stopper.heard, 10);
    EXPECT_TRUE(UController::isQuitting());
}

TEST_F(ControllerLoop, LoopsHoldingTheThreadSeeTheReleaseAndTheMovesTheSourceReported)
{
    // A drag holds the thread: it takes no messages, yet the release and the moves that arrived
    // meanwhile end it and move it.
    const auto at = [this](int32_t x, int32_t y) {
        return controller.getMousePosition().x == x && controller.getMousePosition().y == y;
    };
    feed(mouse(UNativeMessage::kMouseDown, nullptr, UPoint(20, 20)));
    ASSERT_EQ(controller.getMouseButtons(), 1);
    queue.post(mouse(UNativeMessage::kMouseMove, nullptr, UPoint(60, 40), 0));
    controller.flushPaintAndTimers();
    EXPECT_TRUE(at(60, 40));
    EXPECT_EQ(controller.getMouseButtons(), 1);
    queue.post(mouse(UNativeMessage::kMouseUp, nullptr, UPoint(80, 50)));
    int32_t passes = 0;
    while (controller.getMouseButtons() != 0 && passes < 20) {
        controller.flushPaintAndTimers();
        ++passes;
    }
    EXPECT_EQ(controller.getMouseButtons(), 0);
    EXPECT_LT(passes, 20);

    // What a caller sets itself stays until the source changes again.
    controller.setMouseState(UPoint(5, 5), 1);
    controller.flushPaintAndTimers();
    EXPECT_EQ(controller.getMouseButtons(), 1);
    EXPECT_TRUE(at(5, 5));
}

TEST(ControllerMouse, APressWhoseReleaseIsReadWhileItIsHandledEndsWithTheRelease)
{
    // The window system reads the release between two looks at the buttons: the first still sees
    // the press held, every later one sees it let go. A loop waiting for the release must end.
    struct ReleasedWhileHandled : UMessageQueue {
        mutable int32_t looks = 0;
        ReleasedWhileHandled() : UMessageQueue([] { return int64_t(0); }) {}
        int32_t getMouseButtonsNow() const override { return looks++ == 0 ? 1 : 0; }
    } queue;
    UController controller;
    std::vector<std::string> log;
    TestSite site(&log);
    controller.setMessageSource(&queue);
    controller.setSite(&site);
    queue.setProcedure([](const UNativeMessage&) {});
    UNativeMessage press;
    press.kind = UNativeMessage::kMouseDown;
    press.button = 1;
    press.where = UPoint(20, 20);
    queue.post(press);
    controller.processMessage();
    int32_t passes = 0;
    while (controller.getMouseButtons() != 0 && passes < 20) {
        controller.flushPaintAndTimers();
        ++passes;
    }
    EXPECT_EQ(controller.getMouseButtons(), 0) << "the press stays held after its release";
    controller.setMessageSource(nullptr);
}

} // namespace
