// The mouse across windows: clicks eaten behind modal windows, mouse-over tracking with enter, move
// and exit, views that are destroyed under the mouse, drag detection, and the modifier texts.
#include <gtest/gtest.h>

#include "controllertestsupport.h"

namespace {

// A view that logs the mouse-over calls and answers as told.
struct HoverView : UView {
    std::vector<std::string>* log;
    bool enters = true, lets = true, moves = false;
    HoverView(std::vector<std::string>* into, const URect& frame, const char* name) : UView(frame, name), log(into) {}
    bool onMouseEnter(const UPoint&) override
    {
        log->push_back(std::string("enter ") + getName());
        return enters;
    }
    bool onMouseExit(const UPoint&) override
    {
        log->push_back(std::string("exit ") + getName());
        return lets;
    }
    bool onMouseMove(const UPoint& where) override
    {
        log->push_back(std::string("move ") + getName() + " " + std::to_string(where.x));
        return moves;
    }
};

struct MouseFixture : ControllerFixture, ::testing::Test {
    LoggingWindow* document = new LoggingWindow(&log, URect(0, 0, 100, 100), "document");
    LoggingWindow* progress = new LoggingWindow(&log, URect(200, 0, 300, 100), "progress");
    LoggingWindow* button = new LoggingWindow(&log, URect(10, 10, 50, 30), "button");

    MouseFixture()
    {
        progress->addView(button);
        site.front = document;
        site.windows = {document, progress};
    }
    ~MouseFixture() override
    {
        for (LoggingWindow* window : {document, progress}) {
            controller.forgetView(window);
            window->release();
        }
    }
    // The windows the presses of the given messages were dispatched to.
    std::vector<std::string> pressesTo(const std::vector<UNativeMessage>& messages)
    {
        dispatched.clear();
        for (const UNativeMessage& m : messages)
            feed(m);
        std::vector<std::string> names;
        for (const UNativeMessage& m : dispatched)
            names.push_back(m.window->getName());
        return names;
    }
};

using ModalClicks = MouseFixture;

TEST_F(ModalClicks, AModalWindowEatsTheClicksOfOtherWindows)
{
    controller.beginModalWindow(progress);
    const auto down = UNativeMessage::kMouseDown, up = UNativeMessage::kMouseUp;
    EXPECT_EQ(pressesTo({mouse(down, document, {5, 5}), mouse(up, document, {5, 5}),
                         mouse(UNativeMessage::kMouseWheel, document, {5, 5}), mouse(down, progress, {205, 5}),
                         mouse(down, button, {215, 15}), mouse(up, button, {215, 15})}),
              (std::vector<std::string>{"progress", "button", "button"}));
    controller.endModalWindow(progress);
    EXPECT_EQ(pressesTo({mouse(down, document, {5, 5})}), (std::vector<std::string>{"document"}));

    // A dialog with its own loop: presses behind it are eaten, hovering still reaches them.
    std::vector<std::string> inLoop;
    queue.setProcedure([&](const UNativeMessage& m) {
        if (m.kind == UNativeMessage::kOther)
            controller.endModal(progress);
        else
            inLoop.push_back(m.window->getName());
    });
    for (const UNativeMessage& m : {mouse(down, document, {5, 5}), mouse(UNativeMessage::kMouseMove, document, {6, 6}),
                                    mouse(down, button, {215, 15}), message(UNativeMessage::kOther)})
        queue.post(m);
    controller.runModal(progress);
    EXPECT_EQ(inLoop, (std::vector<std::string>{"document", "button"}));
}

using MouseTracking = MouseFixture;

TEST_F(MouseTracking, EnterMoveAndExitFollowTheMouse)
{
    auto* knob = new HoverView(&log, URect(10, 10, 30, 30), "knob");
    knob->moves = true;
    document->addView(knob);
    log.clear();

    controller.trackMouse(UPoint(15, 15));
    EXPECT_EQ(log, (std::vector<std::string>{"enter document", "enter knob"}));
    EXPECT_EQ(controller.getHoveredView(), knob);
    log.clear();
    controller.trackMouse(UPoint(20, 15));
    EXPECT_EQ(log, (std::vector<std::string>{"move knob 10"}));

    // Off the knob onto its window: the knob is left, the window entered.
    document->takesEnter = true;
    log.clear();
    controller.trackMouse(UPoint(50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"exit knob", "enter document"}));
    EXPECT_EQ(controller.getHoveredView(), document);

    // A knob that holds on keeps getting moves while the mouse is outside it.
    document->takesEnter = false;
    knob->lets = false;
    knob->moves = true;
    controller.trackMouse(UPoint(15, 15));
    EXPECT_EQ(controller.getHoveredView(), knob);
    log.clear();
    controller.trackMouse(UPoint(70, 15));
    EXPECT_EQ(log, (std::vector<std::string>{"exit knob", "move knob 60"}));
    EXPECT_EQ(controller.getHoveredView(), knob);

    // Nothing is tracked while the mouse is captured; letting it go tracks at once.
    controller.setMouseCaptured(true);
    log.clear();
    controller.trackMouse(UPoint(71, 15));
    EXPECT_TRUE(log.empty());
    queue.setMousePositionNow(UPoint(72, 15));
    controller.setMouseCaptured(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit knob", "move knob 62"}));

    // The view is destroyed under the mouse: nothing keeps it.
    document->removeView(knob);
    knob->release();
    EXPECT_EQ(controller.getHoveredView(), nullptr);
    log.clear();
    controller.trackMouse(UPoint(15, 15));
    EXPECT_EQ(log, (std::vector<std::string>{"enter document"}));
}

TEST_F(MouseTracking, TheIdleStepTracksOnlyWhenTheMouseMoved)
{
    document->takesEnter = true;
    queue.setMousePositionNow(UPoint(5, 5));
    controller.idle();
    EXPECT_EQ(log, (std::vector<std::string>{"enter document"}));
    clock += 10;
    controller.idle();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MouseTracking, ADragStartsOutsideTheSquareAfterTheDelay)
{
    // The clock moves 10 ms per idle step; the mouse leaves the square 50 ms after the press.
    struct Mover : CmObject {
        MouseFixture* f;
        bool release = false;
        explicit Mover(MouseFixture* fixture) : f(fixture) {}
        int32_t handleMessage(FMessage&) override
        {
            f->clock += 10;
            if (f->clock == 1050)
                f->queue.post(mouse(release ? UNativeMessage::kMouseUp : UNativeMessage::kMouseMove, f->document,
                                    UPoint(release ? 10 : 14, 10)));
            return 1;
        }
    } mover(this);
    controller.addIdleListener(&mover);

    // Table: drag delay, mouse released instead of moved, expected answer, and the time of the
    // answer after the start: more than the delay, but within two idle steps of the event.
    struct Case {
        int32_t delay;
        bool release;
        bool drag;
        int64_t after;
    } cases[] = {{200, false, true, 200}, {0, false, true, 40}, {200, true, false, 40}};
    for (const Case& c : cases) {
        clock = 1000;
        mover.release = c.release;
        controller.setDragDelay(c.delay);
        feed(mouse(UNativeMessage::kMouseDown, document, {10, 10}));
        controller.routeMouseDown(UPoint(10, 10));
        const int64_t start = clock;
        EXPECT_EQ(controller.detectDrag(), c.drag) << c.delay;
        EXPECT_GT(clock - start, c.after) << c.delay;
        EXPECT_LE(clock - start, c.after + 20) << c.delay;
        feed(mouse(UNativeMessage::kMouseUp, document, {14, 10}));
    }
    controller.removeIdleListener(&mover);
}

TEST_F(MouseTracking, ASecondLeftPressInTimeAndPlaceIsADoubleClick)
{
    struct Ticker : CmObject {
        int64_t* clock;
        explicit Ticker(int64_t* c) : clock(c) {}
        int32_t handleMessage(FMessage&) override
        {
            *clock += 10;
            return 1;
        }
    } ticker(&clock);
    controller.addIdleListener(&ticker);
    std::vector<bool> answers;
    queue.setProcedure([&](const UNativeMessage& m) {
        if (m.kind != UNativeMessage::kMouseDown || m.where.x != 10)
            return;
        controller.resetDoubleClick();
        controller.setLastClickPosition(m.where);
        answers.push_back(controller.detectDoubleClick());
        answers.push_back(controller.detectDoubleClick()); // the same answer for every caller
    });
    const auto down = UNativeMessage::kMouseDown, up = UNativeMessage::kMouseUp;
    // What follows the first press: a second press in place; a move out of the square first; a
    // press in another window only; a press in place after the double-click time.
    const std::vector<std::vector<UNativeMessage>> followers = {
        {mouse(up, document, {10, 10}), mouse(down, document, {11, 11})},
        {mouse(UNativeMessage::kMouseMove, document, {20, 10}), mouse(down, document, {11, 10})},
        {mouse(down, progress, {11, 10})},
        {},
    };
    const std::vector<bool> expected = {true, false, false, false};
    for (size_t i = 0; i < followers.size(); ++i) {
        answers.clear();
        UNativeMessage first = mouse(down, document, {10, 10});
        first.time = clock;
        queue.post(first);
        for (const UNativeMessage& m : followers[i])
            queue.post(m);
        controller.processMessage();
        EXPECT_EQ(answers, (std::vector<bool>{expected[i], expected[i]})) << i;
        while (queue.hasMessage())
            controller.processMessage();
        feed(mouse(up, document, {10, 10}));
    }
    controller.removeIdleListener(&ticker);
}

TEST(ModifierTexts, NamesInTheirOrderAndBack)
{
    EXPECT_STREQ(UController::getModifierText(15), "Shift+Ctrl+Alt+Meta");
    EXPECT_STREQ(UController::getModifierText(6), "Ctrl+Alt");
    EXPECT_STREQ(UController::getModifierText(0), "");
    EXPECT_EQ(UController::parseModifierText("Command+Option"), 6);
    EXPECT_EQ(UController::parseModifierText("Shift+Ctrl+Alt+Meta"), 15);
    EXPECT_EQ(UController::parseModifierText("Control"), 8);
    EXPECT_EQ(UController::parseModifierText("shift"), 0); // case matters
    EXPECT_EQ(UController::parseModifierText(nullptr), 0);
}

} // namespace
