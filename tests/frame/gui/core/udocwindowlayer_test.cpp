// Document windows as child windows of the frame's client area on the headless layer: the drawn
// caption and buttons, maximising and restoring, minimising to a bar, moving and sizing by dragging,
// closing, and tiling and cascading on the layer.
#include <gtest/gtest.h>

#include "framelayertestsupport.h"

namespace {

constexpr int32_t kStyle = UWindow::kResizable | UWindow::kMaximizeBox | UWindow::kMinimizeBox;

// A frame at (60, 70) with an 800 by 600 client area on a headless layer, and the controller's loop
// on the layer's queue.
class DocWindowOnLayer : public FrameOnLayerTest {
protected:
    DocWindowOnLayer() : FrameOnLayerTest("DocLayerApp", std::make_shared<platform::ManualClock>(1000)) {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        frame.maximize(false);
        system->moveWindow(frame.getFrameWindow(), platform::PixelRect{60, 70, 860, 670});
        drain();
    }
    // The screen point at the centre of a caption button of the window as shown now.
    UPoint buttonAt(const UWindow* window, UDocWindow::FramePart button) const
    {
        const URect shown = onScreen(window);
        const URect r = UDocWindow::getButtonRect(button, shown.getWidth());
        return UPoint(shown.left + (r.left + r.right) / 2, shown.top + (r.top + r.bottom) / 2);
    }
    void click(const UPoint& p)
    {
        system->headless()->click(p.x, p.y);
        drain();
    }
    void drag(const UPoint& from, const UPoint& by)
    {
        system->headless()->moveMouse(from.x, from.y);
        system->headless()->pressButton(platform::ButtonLeft);
        drain();
        system->headless()->moveMouse(from.x + by.x / 2, from.y + by.y / 2);
        drain();
        system->headless()->moveMouse(from.x + by.x, from.y + by.y);
        drain();
        system->headless()->releaseButton(platform::ButtonLeft);
        drain();
    }
    uint32_t pixelAt(const UPoint& screen)
    {
        auto shot = system->readPixels(frame.getFrameWindow());
        const platform::PixelRect f = system->getWindowRect(frame.getFrameWindow());
        return shot->getPixel(screen.x - f.left, screen.y - f.top) & 0xFFFFFF;
    }
};

TEST_F(DocWindowOnLayer, WindowsAreChildWindowsWithADrawnFrame)
{
    UDocWindow* back = open(URect(20, 20, 320, 220), "Back", kStyle);
    UDocWindow* front = open(URect(200, 120, 500, 320), "Front", kStyle);
    drain();
    ASSERT_NE(front->getLayerWindow(), 0);
    EXPECT_EQ(system->getParent(front->getLayerWindow()), frame.getClientWindow());
    EXPECT_EQ(system->getChildren(frame.getClientWindow()).front(), front->getLayerWindow()) << "front-most";
    // The window rectangle is in the client area's coordinates; the client origin is at (60, 70).
    EXPECT_EQ(onScreen(front).left, 60 + front->getSize().left);
    EXPECT_EQ(onScreen(front).top, 70 + front->getSize().top);

    // A view's screen position counts the frame, the window's place and its border and caption.
    UPoint origin;
    front->localToScreen(origin);
    URect borders;
    getFrameBorders(borders);
    EXPECT_EQ(origin.x, onScreen(front).left + borders.left);
    EXPECT_EQ(origin.y, onScreen(front).top + borders.top);

    const UPoint frontCaption(onScreen(front).left + 30, onScreen(front).top + 10);
    const UPoint backCaption(onScreen(back).left + 30, onScreen(back).top + 10);
    EXPECT_EQ(pixelAt(frontCaption), 0x1E4C8Cu) << "active caption";
    EXPECT_EQ(pixelAt(backCaption), 0x808080u) << "inactive caption";
    EXPECT_EQ(pixelAt(UPoint(60 + 790, 70 + 590)), UFrameWindow::kClientBackground);

    // A press on the back window's caption brings it to the front, active.
    click(backCaption);
    EXPECT_EQ(desktop->getFrontNormalWindow(), back);
    EXPECT_EQ(system->getChildren(frame.getClientWindow()).front(), back->getLayerWindow());
    EXPECT_EQ(pixelAt(backCaption), 0x1E4C8Cu);
}

TEST_F(DocWindowOnLayer, ButtonsMaximiseRestoreMinimiseAndClose)
{
    UDocWindow* window = open(URect(20, 20, 320, 220), "Doc", kStyle);
    drain();
    const URect normal = onScreen(window);

    click(buttonAt(window, UDocWindow::kMaximizeButton));
    ASSERT_TRUE(window->isMaximized());
    EXPECT_TRUE(onScreen(window).isEqual(URect(60, 70, 860, 670))) << "fills the client area";
    click(buttonAt(window, UDocWindow::kMaximizeButton));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_TRUE(onScreen(window).isEqual(normal));

    // The frame grows: a maximised window follows the client area.
    click(buttonAt(window, UDocWindow::kMaximizeButton));
    system->moveWindow(frame.getFrameWindow(), platform::PixelRect{60, 70, 960, 720});
    drain();
    EXPECT_TRUE(onScreen(window).isEqual(URect(60, 70, 960, 720)));
    click(buttonAt(window, UDocWindow::kMaximizeButton));

    click(buttonAt(window, UDocWindow::kMinimizeButton));
    ASSERT_TRUE(window->isMinimized());
    URect borders;
    getFrameBorders(borders);
    const URect bar = onScreen(window);
    EXPECT_EQ(bar.left, 60);
    EXPECT_EQ(bar.bottom, 720) << "a caption bar at the bottom of the client area";
    EXPECT_EQ(bar.getHeight(), borders.top + borders.bottom);
    click(buttonAt(window, UDocWindow::kMaximizeButton)); // the bar's restore button
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(onScreen(window).isEqual(normal));

    const platform::WindowHandle layerWindow = window->getLayerWindow();
    const int32_t before = desktop->countWindows();
    click(buttonAt(window, UDocWindow::kCloseButton));
    EXPECT_EQ(desktop->countWindows(), before - 1);
    EXPECT_FALSE(system->isWindow(layerWindow));
}

TEST_F(DocWindowOnLayer, DraggingTheCaptionMovesAndTheEdgesSize)
{
    UDocWindow* window = open(URect(20, 20, 320, 220), "Doc", kStyle);
    drain();
    const URect start = onScreen(window);
    UPoint client;
    window->getClientSize(client);

    drag(UPoint(start.left + 40, start.top + 10), UPoint(30, 45));
    EXPECT_TRUE(onScreen(window).isEqual(URect(start.left + 30, start.top + 45, start.right + 30, start.bottom + 45)));

    const URect moved = onScreen(window);
    drag(UPoint(moved.right - 2, moved.bottom - 2), UPoint(50, 20));
    UPoint grown;
    window->getClientSize(grown);
    EXPECT_EQ(grown.x, client.x + 50);
    EXPECT_EQ(grown.y, client.y + 20);
    EXPECT_EQ(onScreen(window).left, moved.left);

    // The left edge keeps the right one still, and the client never gets smaller than the limits.
    const URect wide = onScreen(window);
    drag(UPoint(wide.left + 1, wide.top + 100), UPoint(330, 0));
    window->getClientSize(grown);
    EXPECT_EQ(grown.x, 80);
    EXPECT_EQ(onScreen(window).right, wide.right);

    // Views of the client area still get their presses.
    EXPECT_EQ(window->getFramePart(UPoint(5, 5)), UDocWindow::kClient);
}

TEST_F(DocWindowOnLayer, TileAndCascadeArrangeTheLayerWindows)
{
    UDocWindow* a = open(URect(20, 20, 220, 170), "A", kStyle);
    UDocWindow* b = open(URect(40, 40, 240, 190), "B", kStyle);
    drain();
    std::vector<UWindow*> both{a, b};
    ASSERT_TRUE(desktop->tileWindows(false, &both, nullptr));
    drain();
    // Side by side over the client area (800 by 600 at (60, 70)).
    const URect ra = onScreen(a), rb = onScreen(b);
    EXPECT_EQ(std::min(ra.left, rb.left), 60);
    EXPECT_EQ(std::max(ra.right, rb.right), 860);
    EXPECT_EQ(ra.top, 70);
    EXPECT_EQ(ra.bottom, 670);

    ASSERT_TRUE(desktop->cascadeWindows(&both, nullptr));
    drain();
    EXPECT_NE(onScreen(a).left, onScreen(b).left);
    EXPECT_EQ(onScreen(a).getWidth(), 600) << "three quarters of the client area";
}

} // namespace
