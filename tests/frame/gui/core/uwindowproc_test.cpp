// The window procedure: the wheel reaches the view under the pointer, clicks behind a modal window
// are eaten, presses are recorded for the controller, and a paint paints even while drawing waits.
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uwindowproc.h"
#include "windowtestsupport.h"

namespace {

// A view that records the wheel distances it hears and the presses it gets.
struct WheelView : UView {
    std::vector<int32_t> distances;
    int32_t answer = 1;
    int32_t presses = 0;
    explicit WheelView(const URect& frame) : UView(frame, "wheel") {}
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isName("Wheel"))
            return 0;
        distances.push_back(message.getInt("Distance"));
        return answer;
    }
    bool onMouseDown(const UPoint&) override
    {
        ++presses;
        return true;
    }
};

struct WindowProc : WindowTest {
    UController controller;
    UDocWindow* back = nullptr;
    UDocWindow* front = nullptr;
    WheelView* backView = nullptr;
    WheelView* frontView = nullptr;

    void SetUp() override
    {
        WindowTest::SetUp();
        back = open(URect(0, 0, 200, 100), "back");
        front = open(URect(300, 0, 500, 100), "front");
        backView = new WheelView(URect(10, 10, 60, 60));
        frontView = new WheelView(URect(10, 10, 60, 60));
        back->addView(backView);
        front->addView(frontView);
    }
    static UPoint screenOf(UView* view, UPoint local) { return view->localToScreen(local); }
    static UNativeMessage at(UNativeMessage::Kind kind, UView* view, UPoint local, int32_t button = 1)
    {
        UNativeMessage m;
        m.kind = kind;
        m.window = view;
        m.where = screenOf(view, local);
        m.button = button;
        m.wheelDelta = 120;
        return m;
    }
};

TEST_F(WindowProc, TheWheelGoesToTheViewUnderThePointer)
{
    // Whole notches toward zero; a partial notch still sends 0.
    const struct {
        int32_t delta, distance;
    } cases[] = {{120, 1}, {-120, -1}, {60, 0}, {-250, -2}};
    for (const auto& c : cases)
        EXPECT_TRUE(UWindowProc::routeWheel(screenOf(backView, UPoint(5, 5)), c.delta)) << c.delta;
    EXPECT_EQ(backView->distances, (std::vector<int32_t>{1, -1, 0, -2}));
    EXPECT_TRUE(frontView->distances.empty()); // not the window in front, the one under the pointer

    // A view that does not take it passes it to its parents; nobody taking it gives false.
    backView->answer = 0;
    EXPECT_FALSE(UWindowProc::routeWheel(screenOf(backView, UPoint(5, 5)), 120));
    EXPECT_EQ(backView->distances.size(), 5u);

    // An active text edit comes first.
    controller.setTextEditView(frontView);
    EXPECT_TRUE(UWindowProc::routeWheel(screenOf(backView, UPoint(5, 5)), 120));
    EXPECT_EQ(frontView->distances, (std::vector<int32_t>{1}));
    EXPECT_EQ(backView->distances.size(), 5u);
    controller.setTextEditView(nullptr);
}

TEST_F(WindowProc, PressesAreRecordedAndReachTheWindow)
{
    EXPECT_EQ(UWindowProc::handle(at(UNativeMessage::kMouseDown, backView, UPoint(5, 5), 4)), UWindowProc::kDefault);
    EXPECT_EQ(backView->presses, 1);
    EXPECT_EQ(controller.getClickButton(), 4);
    const UPoint click = controller.getLastClickPosition();
    const UPoint expected = screenOf(backView, UPoint(5, 5));
    EXPECT_EQ(click.x, expected.x);
    EXPECT_EQ(click.y, expected.y);
    // Messages for views outside any framework window get the default processing.
    UView loose(URect(0, 0, 10, 10), "loose");
    UNativeMessage m = at(UNativeMessage::kMouseDown, &loose, UPoint(1, 1));
    EXPECT_EQ(UWindowProc::handle(m), UWindowProc::kDefault);
    EXPECT_EQ(UWindowProc::windowOf(m), nullptr);
}

TEST_F(WindowProc, ClicksBehindAModalWindowAreEaten)
{
    auto* dialog = open(URect(600, 0, 700, 100), "dialog");
    desktop->getNormalPlane()->removeView(dialog);
    desktop->getModalPlane()->addView(dialog);
    EXPECT_EQ(UWindowProc::handle(at(UNativeMessage::kMouseDown, backView, UPoint(5, 5))), UWindowProc::kNoActivateAndEat);
    EXPECT_EQ(backView->presses, 0);
    desktop->getModalPlane()->removeView(dialog);
    desktop->getNormalPlane()->addView(dialog);

    // A progress window made modal without a loop keeps its own clicks.
    controller.beginModalWindow(front);
    EXPECT_EQ(UWindowProc::handle(at(UNativeMessage::kMouseDown, frontView, UPoint(5, 5))), UWindowProc::kDefault);
    EXPECT_EQ(frontView->presses, 1);
    EXPECT_EQ(UWindowProc::handle(at(UNativeMessage::kMouseDown, backView, UPoint(5, 5))), UWindowProc::kNoActivateAndEat);
    EXPECT_EQ(backView->presses, 0);
    controller.endModalWindow(front);
}

TEST_F(WindowProc, APaintWhileDrawingWaitsStillPaints)
{
    back->setDeferDrawing(true);
    back->invalidate(URect(0, 0, 50, 50));
    UNativeMessage paint;
    paint.kind = UNativeMessage::kPaint;
    paint.window = back;
    EXPECT_EQ(UWindowProc::handle(paint), 0);
    EXPECT_FALSE(back->isDrawingDeferred());
    EXPECT_TRUE(back->getUpdateRect().isEmpty());
}

} // namespace
