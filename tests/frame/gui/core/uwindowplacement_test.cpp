// Window placement: keeping windows on the screen, size limits, maximising inside the frame's
// client area, minimising, and tiling and cascading the normal windows.
#include "frame/gui/core/ubitmap.h"
#include "windowtestsupport.h"

using Placement = WindowTest;

namespace {
UPoint positionOf(UWindow* window)
{
    UPoint p;
    window->getPosition(p);
    return p;
}
UPoint clientSizeOf(UWindow* window)
{
    UPoint p;
    window->getClientSize(p);
    return p;
}
} // namespace

TEST_F(Placement, PositionsKeepFiftyPixelsOnTheScreenAndNeverGoAboveOrLeftOfIt)
{
    // Screen 1024 by 728; the window rectangle is 208 by 128 (client 200 by 100 and the frame).
    UDocWindow* window = open(URect(0, 0, 200, 100), "doc");
    const struct {
        UPoint asked, placed;
    } cases[] = {
        {UPoint(300, 200), UPoint(300, 200)},  // on screen
        {UPoint(5000, 200), UPoint(974, 200)}, // off to the right: 50 pixels stay
        {UPoint(300, 5000), UPoint(300, 678)}, // off the bottom
        {UPoint(-5000, -10), UPoint(0, 0)},    // never left of or above the screen
    };
    for (const auto& c : cases) {
        window->setPosition(c.asked);
        const UPoint p = positionOf(window);
        EXPECT_EQ(p.x, c.placed.x) << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(p.y, c.placed.y) << c.asked.x << "," << c.asked.y;
    }
    // A window mover's drag may leave the window partly off screen.
    UWindow::setPositionCheckSkipped(true);
    window->setPosition(UPoint(-40, 700));
    UWindow::setPositionCheckSkipped(false);
    EXPECT_EQ(positionOf(window).x, -40);
}

TEST_F(Placement, ClientSizesFollowTheLimits)
{
    UDocWindow* window = open(URect(0, 0, 200, 100), "doc");
    const struct {
        UPoint asked, got;
    } cases[] = {{UPoint(10, 10), UPoint(80, 20)}, {UPoint(20000, 20000), UPoint(10000, 10000)},
                 {UPoint(300, 200), UPoint(300, 200)}};
    for (const auto& c : cases) {
        window->setClientSize(c.asked);
        EXPECT_EQ(clientSizeOf(window).x, c.got.x);
        EXPECT_EQ(clientSizeOf(window).y, c.got.y);
        EXPECT_EQ(window->getPixels()->getBounds().getWidth(), c.got.x);
    }
    // A minimum above the current size grows the window at once.
    window->setSizeLimits(URect(400, 250, 10000, 10000));
    EXPECT_EQ(clientSizeOf(window).x, 400);
    EXPECT_EQ(clientSizeOf(window).y, 250);
}

TEST_F(Placement, MaximisedWindowFillsTheClientAreaAndKeepsItsRestoredPlace)
{
    UDocWindow* window = open(URect(100, 100, 300, 200), "doc");
    RecordingController controller;
    window->setController(&controller);
    EXPECT_TRUE(window->maximize(true));
    EXPECT_TRUE(window->getSize().isEqual(URect(0, 0, 800, 600)));
    EXPECT_TRUE(controller.saw("6"));
    EXPECT_TRUE(controller.saw("5")); // the client size changed

    // Moving a maximised window moves its restored place only.
    window->setPosition(UPoint(150, 120));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->getSize().isEqual(URect(0, 0, 800, 600)));
    EXPECT_TRUE(window->maximize(false));
    EXPECT_EQ(window->getSize().left, 150);
    EXPECT_EQ(clientSizeOf(window).x, 200);
    window->setController(nullptr);
}

TEST_F(Placement, MinimisingSendsTheFrontWindowBack)
{
    UDocWindow* back = open(URect(0, 0, 100, 100), "back");
    UDocWindow* front = open(URect(0, 0, 100, 100), "front");
    EXPECT_TRUE(front->minimize(true));
    EXPECT_TRUE(front->isMinimized());
    EXPECT_EQ(desktop->getFrontNormalWindow(), back);
    // Bringing a minimised window to the front restores it.
    EXPECT_TRUE(front->bringToFront());
    EXPECT_FALSE(front->isMinimized());
    EXPECT_EQ(desktop->getFrontNormalWindow(), front);
}

TEST_F(Placement, TilingSplitsTheClientArea)
{
    UDocWindow* a = open(URect(0, 0, 100, 100), "a");
    UDocWindow* b = open(URect(0, 0, 100, 100), "b");
    EXPECT_TRUE(desktop->tileWindows(true, nullptr, nullptr)); // rows, front window on top
    EXPECT_TRUE(b->getSize().isEqual(URect(0, 0, 800, 300)));
    EXPECT_TRUE(a->getSize().isEqual(URect(0, 300, 800, 600)));
    EXPECT_TRUE(desktop->tileWindows(false, nullptr, nullptr)); // columns
    EXPECT_TRUE(b->getSize().isEqual(URect(0, 0, 400, 600)));
    EXPECT_TRUE(a->getSize().isEqual(URect(400, 0, 800, 600)));
    // An excluded window stays where it is.
    const std::vector<UWindow*> excluded{a};
    EXPECT_TRUE(desktop->tileWindows(true, nullptr, &excluded));
    EXPECT_TRUE(b->getSize().isEqual(URect(0, 0, 800, 600)));
    EXPECT_TRUE(a->getSize().isEqual(URect(400, 0, 800, 600)));
}

TEST_F(Placement, TilingStopsAboveOneHundredTwentyEightWindows)
{
    std::vector<UWindow*> windows;
    for (int i = 0; i < 129; ++i)
        windows.push_back(new UDocWindow(URect(0, 0, 100, 100), 0x1, "w"));
    const std::vector<UWindow*> first128(windows.begin(), windows.begin() + 128);
    EXPECT_FALSE(desktop->tileWindows(true, &windows, nullptr));
    EXPECT_TRUE(windows[0]->getSize().isEqual(URect(0, 0, 108, 128)));
    EXPECT_TRUE(desktop->tileWindows(true, &first128, nullptr));
    EXPECT_FALSE(windows[0]->getSize().isEqual(URect(0, 0, 108, 128)));
}

TEST_F(Placement, CascadeStepsByTheCaptionFromTheBackWindow)
{
    UDocWindow* back = open(URect(0, 0, 100, 100), "back");
    UDocWindow* middle = open(URect(0, 0, 100, 100), "middle");
    UDocWindow* front = open(URect(0, 0, 100, 100), "front");
    EXPECT_TRUE(desktop->cascadeWindows(nullptr, nullptr));
    EXPECT_TRUE(back->getSize().isEqual(URect(0, 0, 600, 450)));
    EXPECT_TRUE(middle->getSize().isEqual(URect(24, 24, 624, 474)));
    EXPECT_TRUE(front->getSize().isEqual(URect(48, 48, 648, 498)));
}
