// The window system on the headless display: routing, capture, modal windows, paints with their
// update regions, timers against an injected clock, the event queue and composited pixels.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <atomic>
#include <thread>

#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"
#include "support/testlabels.h"

using namespace platform;

namespace {

class HeadlessWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_shared<ManualClock>(5000);
        ws = WindowSystem::createHeadless(clock);
        display = ws->headless();
    }

    WindowHandle make(WindowKind kind, WindowHandle parent, PixelRect rect, bool show = true)
    {
        WindowDesc d;
        d.kind = kind;
        d.parent = parent;
        d.rect = rect;
        const WindowHandle h = ws->createWindow(d);
        if (show)
            ws->showWindow(h, true);
        return h;
    }

    // Takes queued input events, dropping paints, until one of the given type (or none) comes.
    bool next(EventType type, Event& out)
    {
        while (ws->peekEvent(out, EventType::Nothing, true))
            if (out.type == type)
                return true;
        return false;
    }

    void drain()
    {
        Event e;
        while (ws->peekEvent(e, EventType::Nothing, true)) {
        }
    }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<WindowSystem> ws;
    HeadlessDisplay* display = nullptr;
};

OXBEAM_TEST_LABEL(threaded, "HeadlessWindows.*");
TEST_F(HeadlessWindows, PointerGoesToTheFrontMostWindowUnderItInLocalCoordinates)
{
    const WindowHandle back = make(WindowKind::TopLevel, 0, {100, 100, 500, 400});
    const WindowHandle child = make(WindowKind::Child, back, {10, 20, 110, 120});
    const WindowHandle inner = make(WindowKind::Child, child, {5, 5, 25, 25});
    const WindowHandle front = make(WindowKind::TopLevel, 0, {300, 300, 600, 600});
    drain();

    struct Case {
        int32_t x, y;
        WindowHandle window;
        int32_t localX, localY;
    } cases[] = {
        {150, 150, child, 40, 30},  // inside the child, outside its own child
        {116, 126, inner, 1, 1},    // the deepest child
        {105, 105, back, 5, 5},     // the top-level's own client area
        {350, 350, front, 50, 50},  // overlap: the front window wins
        {50, 50, 0, 0, 0},          // nothing there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(ws->windowFromPoint(c.x, c.y), c.window);
        display->moveMouse(c.x, c.y);
        Event e;
        if (!c.window) {
            EXPECT_FALSE(next(EventType::MouseMove, e));
            continue;
        }
        ASSERT_TRUE(next(EventType::MouseMove, e));
        EXPECT_EQ(e.window, c.window);
        EXPECT_EQ(e.x, c.localX);
        EXPECT_EQ(e.y, c.localY);
        EXPECT_EQ(e.screenX, c.x);
        EXPECT_EQ(e.time, 5000u);
    }

    // Hidden children are not hit; raising the back window puts it in front.
    ws->showWindow(inner, false);
    EXPECT_EQ(ws->windowFromPoint(116, 126), child);
    ws->bringToTop(back);
    EXPECT_EQ(ws->windowFromPoint(350, 350), back);
}

TEST_F(HeadlessWindows, CaptureKeepsThePointerUntilReleasedAndTellsTheLoser)
{
    const WindowHandle a = make(WindowKind::TopLevel, 0, {0, 0, 100, 100});
    const WindowHandle b = make(WindowKind::TopLevel, 0, {200, 0, 300, 100});
    drain();
    display->moveMouse(50, 50);
    display->pressButton(ButtonLeft);
    ASSERT_TRUE(ws->setCapture(a));
    drain();

    display->moveMouse(250, 40); // over b, yet a gets it, in a's coordinates
    Event e;
    ASSERT_TRUE(next(EventType::MouseMove, e));
    EXPECT_EQ(e.window, a);
    EXPECT_EQ(e.x, 250);
    EXPECT_EQ(e.buttons, ButtonLeft);
    display->releaseButton(ButtonLeft);
    ASSERT_TRUE(next(EventType::MouseUp, e));
    EXPECT_EQ(e.window, a);
    EXPECT_EQ(e.button, ButtonLeft);
    EXPECT_EQ(e.buttons, 0);

    ws->setCapture(b);
    ASSERT_TRUE(next(EventType::CaptureLost, e));
    EXPECT_EQ(e.window, a);
    ws->releaseCapture();
    ASSERT_TRUE(next(EventType::CaptureLost, e));
    EXPECT_EQ(e.window, b);
    EXPECT_EQ(ws->getCapture(), 0u);
    display->moveMouse(50, 50);
    ASSERT_TRUE(next(EventType::MouseMove, e));
    EXPECT_EQ(e.window, a);

    // A destroyed capturing window frees the pointer.
    ws->setCapture(b);
    ws->destroyWindow(b);
    EXPECT_EQ(ws->getCapture(), 0u);
}

TEST_F(HeadlessWindows, PaintsComeLastWithTheCoalescedUpdateRegionAndValidateIt)
{
    const WindowHandle w = make(WindowKind::TopLevel, 0, {0, 0, 200, 100}, false);
    ws->showWindow(w, true);
    Event e;
    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.type, EventType::Paint);
    EXPECT_EQ(e.rect.right, 200);
    EXPECT_FALSE(ws->peekEvent(e));

    const PixelRect a{10, 10, 20, 20}, b{50, 5, 60, 15}, inA{12, 12, 14, 14};
    ws->invalidate(w, &a);
    ws->invalidate(w, &b);
    ws->invalidate(w, &inA); // already covered
    ws->postMessage(w, 77);
    EXPECT_EQ(ws->getUpdateRect(w).left, 10);
    EXPECT_EQ(ws->getUpdateRect(w).right, 60);

    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.type, EventType::User) << "posted events come before paints";
    EXPECT_EQ(e.message, 77);
    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.type, EventType::Paint);
    EXPECT_EQ(e.window, w);
    ASSERT_EQ(e.region.size(), 2u);
    EXPECT_EQ(e.rect.left, 10);
    EXPECT_EQ(e.rect.top, 5);
    EXPECT_EQ(e.rect.right, 60);
    EXPECT_EQ(e.rect.bottom, 20);
    EXPECT_TRUE(ws->getUpdateRect(w).isEmpty());
    EXPECT_FALSE(ws->peekEvent(e)) << "one paint for many invalidations";

    // Validating part of the region leaves the rest; off-window parts are clipped away.
    const PixelRect big{-50, -50, 100, 40}, left{-50, -50, 50, 40};
    ws->invalidate(w, &big);
    ws->validate(w, &left);
    EXPECT_EQ(ws->getUpdateRect(w).left, 50);
    EXPECT_EQ(ws->getUpdateRect(w).top, 0);
    ws->validate(w);
    EXPECT_FALSE(ws->peekEvent(e));

    // A hidden window keeps its region and is painted once shown.
    ws->showWindow(w, false);
    ws->invalidate(w, &a);
    EXPECT_FALSE(ws->peekEvent(e));
    ws->showWindow(w, true);
    ASSERT_TRUE(ws->peekEvent(e, EventType::Paint, true));
    EXPECT_EQ(e.rect.right, 200);
}

TEST_F(HeadlessWindows, GrowingAWindowKeepsItsPixelsAndInvalidatesOnlyTheNewPart)
{
    const WindowHandle w = make(WindowKind::TopLevel, 0, {0, 0, 100, 50});
    drain();
    ws->getSurface(w)->fillRect({0, 0, 100, 50}, 0x336699);
    ASSERT_TRUE(ws->moveWindow(w, {0, 0, 150, 80}));
    EXPECT_EQ(ws->getSurface(w)->getPixel(99, 49), 0x336699u);
    const auto region = ws->getUpdateRegion(w);
    ASSERT_EQ(region.size(), 2u);
    EXPECT_EQ(ws->getUpdateRect(w).top, 0);
    EXPECT_EQ(ws->getUpdateRect(w).left, 0);
    for (const PixelRect& r : region)
        EXPECT_TRUE(r.left >= 100 || r.top >= 50);
    Event e;
    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.type, EventType::Sized);
    EXPECT_EQ(e.rect.right, 150);

    EXPECT_FALSE(ws->moveWindow(w, {0, 0, 100000, 10})) << "absurd sizes are refused";
    EXPECT_EQ(ws->getClientRect(w).right, 150);

    // Moving without resizing keeps the pixels valid and only reports the move.
    drain();
    ASSERT_TRUE(ws->moveWindow(w, {40, 30, 190, 110}));
    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.type, EventType::Moved);
    EXPECT_EQ(e.rect.left, 40);
    EXPECT_FALSE(ws->peekEvent(e));
    EXPECT_EQ(ws->getWindowRect(w).top, 30);
}

TEST_F(HeadlessWindows, APlaceTheDisplayReportsIsTakenWithoutAskingTheDisplayForItAgain)
{
    const WindowHandle w = make(WindowKind::TopLevel, 0, {0, 400, 100, 800});
    drain();
    ASSERT_TRUE(ws->moveWindow(w, {1180, 100, 1280, 500}));
    EXPECT_EQ(display->moveCount(), 1) << "a move of ours goes to the display";
    drain();

    // A window manager reports the place it gave the window before our move reached it: the window
    // system follows, but asking the display for that place would undo the move still on its way.
    ws->nativeMoved(w, {0, 0, 100, 400});
    EXPECT_EQ(display->moveCount(), 1);
    EXPECT_EQ(ws->getWindowRect(w).left, 0);
    Event e;
    ASSERT_TRUE(next(EventType::Moved, e));
    EXPECT_EQ(e.rect.top, 0);
    ws->nativeMoved(w, {1180, 100, 1280, 500});
    EXPECT_EQ(display->moveCount(), 1);
    EXPECT_EQ(ws->getWindowRect(w).left, 1180);
}

TEST_F(HeadlessWindows, TimersFireAgainstTheInjectedClockOncePerDueAndAfterEverythingElse)
{
    const WindowHandle w = make(WindowKind::TopLevel, 0, {0, 0, 10, 10});
    drain();
    ASSERT_TRUE(ws->setTimer(w, 1, 10));
    ASSERT_TRUE(ws->setTimer(0, 2, 25));
    EXPECT_FALSE(ws->setTimer(999, 3, 10));
    Event e;
    EXPECT_FALSE(ws->peekEvent(e));
    clock->advance(9);
    EXPECT_FALSE(ws->peekEvent(e));
    clock->advance(1);
    ws->invalidate(w);
    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.type, EventType::Paint) << "paints before timers";
    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.type, EventType::Timer);
    EXPECT_EQ(e.timerId, 1u);
    EXPECT_EQ(e.time, 5010u);
    EXPECT_FALSE(ws->peekEvent(e));

    // A long stall gives one event per timer, not one per missed interval.
    clock->advance(100);
    int fired[3] = {};
    while (ws->peekEvent(e, EventType::Nothing, true))
        ++fired[e.timerId];
    EXPECT_EQ(fired[1], 1);
    EXPECT_EQ(fired[2], 1);

    EXPECT_TRUE(ws->killTimer(w, 1));
    EXPECT_FALSE(ws->killTimer(w, 1));
    clock->advance(100);
    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.timerId, 2u);
    EXPECT_FALSE(ws->peekEvent(e));

    // Destroying the window ends its timers.
    ws->setTimer(w, 4, 5);
    ws->destroyWindow(w);
    clock->advance(30);
    ASSERT_TRUE(ws->peekEvent(e, EventType::Nothing, true));
    EXPECT_EQ(e.timerId, 2u);
}

TEST_F(HeadlessWindows, AModalWindowTakesTheInputFromTheWindowsBehindIt)
{
    const WindowHandle frame = make(WindowKind::TopLevel, 0, {0, 0, 400, 400});
    ws->setActive(frame);
    WindowDesc d;
    d.kind = WindowKind::Modal;
    d.parent = frame;
    d.rect = {100, 100, 200, 200};
    const WindowHandle dialog = ws->createWindow(d);
    ws->showWindow(dialog, true);
    ws->setActive(dialog);
    d.kind = WindowKind::Popup;
    d.parent = dialog;
    d.rect = {150, 300, 250, 350};
    const WindowHandle menu = ws->createWindow(d);
    ws->showWindow(menu, true);
    drain();

    Event e;
    display->click(10, 10); // on the frame: dropped
    EXPECT_FALSE(next(EventType::MouseDown, e));
    EXPECT_EQ(ws->getActive(), dialog);
    display->click(120, 120);
    ASSERT_TRUE(next(EventType::MouseDown, e));
    EXPECT_EQ(e.window, dialog);
    display->click(160, 310); // the dialog's popup menu
    ASSERT_TRUE(next(EventType::MouseDown, e));
    EXPECT_EQ(e.window, menu);
    EXPECT_EQ(ws->getActive(), dialog) << "popups do not take the activation";

    ws->setFocus(frame);
    display->pressKey(XK_a);
    EXPECT_FALSE(next(EventType::KeyDown, e)) << "keys for windows behind the modal one are dropped";

    ws->showWindow(dialog, false);
    display->click(10, 10);
    ASSERT_TRUE(next(EventType::MouseDown, e));
    EXPECT_EQ(e.window, frame);

    // A disabled window gets no pointer either.
    ws->enableWindow(frame, false);
    display->click(10, 10);
    EXPECT_FALSE(next(EventType::MouseDown, e));
}

TEST_F(HeadlessWindows, ClicksActivateAndKeysGoToTheFocusWindowWithTheFrameworkCodes)
{
    const WindowHandle a = make(WindowKind::TopLevel, 0, {0, 0, 100, 100});
    const WindowHandle b = make(WindowKind::TopLevel, 0, {200, 0, 300, 100});
    const WindowHandle edit = make(WindowKind::Child, b, {10, 10, 50, 30});
    drain();
    display->click(50, 50);
    Event e;
    ASSERT_TRUE(next(EventType::Activate, e));
    EXPECT_EQ(e.window, a);
    display->click(210, 50);
    ASSERT_TRUE(next(EventType::Deactivate, e));
    EXPECT_EQ(e.window, a);
    ASSERT_TRUE(next(EventType::Activate, e));
    EXPECT_EQ(e.window, b);
    ws->setFocus(edit);

    struct Case {
        uint32_t keySym;
        uint8_t code;
        uint32_t character;
        int32_t modifiers;
    } cases[] = {
        {XK_a, 0, 'a', 0},           {XK_Left, 11, 0, 0},          {XK_F1, 40, 0, 0},
        {XK_KP_5, 29, 0, 0},         {XK_KP_Begin, 29, 0, 0},      {XK_KP_Add, 35, '+', 0},
        {XK_KP_Decimal, 38, 0, 0},   {XK_Menu, 58, 0, 0},          {XK_Caps_Lock, 0, 0, 0},
        {XK_Shift_L, 54, 0, ModShift},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keySym);
        display->pressKey(c.keySym);
        ASSERT_TRUE(next(EventType::KeyDown, e));
        EXPECT_EQ(e.window, edit);
        EXPECT_EQ(e.keyCode, c.code);
        EXPECT_EQ(e.character, c.character);
        EXPECT_EQ(e.modifiers, c.modifiers);
        if (c.code) {
            EXPECT_TRUE(ws->isKeyDown(c.code));
        }
        display->releaseKey(c.keySym);
        ASSERT_TRUE(next(EventType::KeyUp, e));
        EXPECT_FALSE(ws->isKeyDown(c.code));
    }
    EXPECT_EQ(ws->getModifiers(), 0);
}

TEST_F(HeadlessWindows, ChildPixelsAreCompositedIntoTheirTopLevelWindow)
{
    const WindowHandle top = make(WindowKind::TopLevel, 0, {0, 0, 40, 30});
    const WindowHandle child = make(WindowKind::Child, top, {10, 10, 30, 20});
    const WindowHandle over = make(WindowKind::Child, top, {25, 5, 60, 15}); // front, sticks out
    ws->getSurface(top)->fillRect({0, 0, 40, 30}, 0x0000FF);
    ws->getSurface(child)->fillRect({0, 0, 20, 10}, 0x00FF00);
    ws->getSurface(over)->fillRect({0, 0, 35, 10}, 0xFF0000);

    auto shot = ws->readPixels(top);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getWidth(), 40);
    EXPECT_EQ(shot->getPixel(5, 5), 0x0000FFu);
    EXPECT_EQ(shot->getPixel(15, 15), 0x00FF00u);
    EXPECT_EQ(shot->getPixel(26, 12), 0xFF0000u);
    EXPECT_EQ(shot->getPixel(39, 6), 0xFF0000u);
    EXPECT_EQ(shot->getPixel(26, 18), 0x00FF00u);

    ws->showWindow(over, false);
    EXPECT_EQ(ws->readPixels(top)->getPixel(26, 12), 0x00FF00u);
    auto childShot = ws->readPixels(child);
    EXPECT_EQ(childShot->getPixel(0, 0), 0x00FF00u);

    // Presenting shows only what changed.
    const int before = display->presentCount();
    ws->presentAll();
    ws->presentAll();
    EXPECT_EQ(display->presentCount(), before + 1);
}

TEST_F(HeadlessWindows, TreeOperationsCheckTheirHandles)
{
    const WindowHandle top = make(WindowKind::TopLevel, 0, {0, 0, 40, 30});
    const WindowHandle a = make(WindowKind::Child, top, {0, 0, 10, 10});
    const WindowHandle b = make(WindowKind::Child, top, {0, 0, 10, 10});
    EXPECT_EQ(ws->getChildren(top), (std::vector<WindowHandle>{b, a}));
    ws->sendToBack(b);
    EXPECT_EQ(ws->getChildren(top), (std::vector<WindowHandle>{a, b}));
    EXPECT_EQ(ws->getTopLevel(b), top);
    EXPECT_EQ(ws->getParent(b), top);

    WindowDesc orphan;
    orphan.kind = WindowKind::Child;
    orphan.parent = 4711;
    EXPECT_EQ(ws->createWindow(orphan), 0u);

    ws->setUserData(a, 42);
    EXPECT_EQ(ws->getUserData(a), 42u);
    ws->postMessage(a, 1);
    EXPECT_TRUE(ws->destroyWindow(top));
    EXPECT_FALSE(ws->isWindow(a));
    EXPECT_FALSE(ws->destroyWindow(a));
    EXPECT_EQ(ws->getUserData(a), 0u);
    EXPECT_EQ(ws->getSurface(a), nullptr);
    EXPECT_EQ(ws->readPixels(a), nullptr);
    Event e;
    EXPECT_FALSE(ws->peekEvent(e)) << "events of destroyed windows are dropped";

    // Handles are not reused.
    const WindowHandle again = make(WindowKind::TopLevel, 0, {0, 0, 5, 5});
    EXPECT_GT(again, b);
}

TEST_F(HeadlessWindows, SentEventsFromAnotherThreadRunOnTheMainThreadAndAnswer)
{
    const WindowHandle w = make(WindowKind::TopLevel, 0, {0, 0, 5, 5});
    drain();
    std::thread::id handledOn;
    ws->setHandler([&](const Event& e) -> intptr_t {
        handledOn = std::this_thread::get_id();
        return e.message * 2;
    });
    Event send;
    send.type = EventType::User;
    send.window = w;
    send.message = 21;
    EXPECT_EQ(ws->sendEvent(send), 42);

    std::atomic<intptr_t> answer = 0; // the main thread polls it while the worker waits for the answer
    std::thread worker([&] { answer = ws->sendEvent(send); });
    Event e;
    // The main thread's wait picks the sent event up; nothing is left in the queue afterwards.
    while (answer == 0)
        ws->getEvent(e, 10);
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());

    std::thread poster([&] { ws->postMessage(w, 5); });
    poster.join();
    ASSERT_TRUE(ws->getEvent(e, 1000));
    EXPECT_EQ(e.message, 5);
    EXPECT_FALSE(ws->getEvent(e, 0));
}

TEST_F(HeadlessWindows, CursorsFollowTheWindowUnderThePointerAndMonitorsComeFromTheDisplay)
{
    const WindowHandle top = make(WindowKind::TopLevel, 0, {0, 0, 100, 100});
    const WindowHandle child = make(WindowKind::Child, top, {50, 50, 100, 100});
    ws->setCursor(child, PointerShape::IBeam);
    display->moveMouse(10, 10);
    EXPECT_EQ(display->shownCursor(), PointerShape::Arrow);
    display->moveMouse(60, 60);
    EXPECT_EQ(display->shownCursor(), PointerShape::IBeam);
    EXPECT_EQ(ws->getShownCursor(), PointerShape::IBeam);

    MonitorInfo left, right;
    left.bounds = {-1280, 0, 0, 1024};
    left.workArea = left.bounds;
    right.bounds = {0, 0, 1920, 1080};
    right.workArea = {0, 0, 1920, 1040};
    right.primary = true;
    display->setMonitors({left, right});
    const auto monitors = ws->getMonitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].bounds.left, -1280);
    EXPECT_TRUE(monitors[1].primary);
    display->setMonitors({});
    EXPECT_EQ(ws->getMonitors().size(), 1u);
}

} // namespace
