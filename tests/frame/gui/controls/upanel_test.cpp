// Panels on the headless layer: their own window beside the frame, the panel plane, caption strips
// of the tool style, activation, the client size, and a frameless panel moved and sized by dragging.
#include <gtest/gtest.h>

#include "frame/gui/controls/upanel.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindowdragger.h"
#include "scripteddialog.h"

namespace {

constexpr int32_t kFrameless = UWindow::kPopupKind | UWindow::kResizable | UWindow::kDraggable;

class Panels : public FrameOnLayerTest {
protected:
    Panels() : FrameOnLayerTest("PanelApp") {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        frame.maximize(false);
        system->moveWindow(frame.getFrameWindow(), platform::PixelRect{60, 70, 860, 670});
        drain();
        controller.addIdleListener(&script);
        const platform::PixelRect client = system->getWindowRect(frame.getClientWindow());
        clientOrigin = UPoint(client.left, client.top);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&script);
        FrameOnLayerTest::TearDown();
    }
    platform::HeadlessDisplay& display() { return *system->headless(); }
    // Presses at a screen point; the steps run one per idle turn once the press has started the
    // dragger's resize loop (whatever else the press waits for first).
    void pressAndRun(const UPoint& at, int32_t button, std::initializer_list<std::function<void()>> steps)
    {
        for (const auto& step : steps)
            script.steps.push_back(whenResizing(step));
        display().moveMouse(at.x, at.y);
        drain();
        display().pressButton(button);
        drain();
        for (int i = 0; i < 200 && !script.steps.empty(); ++i)
            controller.processMessage();
        drain();
    }

    std::function<void()> whenResizing(std::function<void()> step)
    {
        return [this, step] {
            if (UWindowDragger::getInstance()->isResizing())
                step();
            else
                script.steps.push_front(whenResizing(step));
        };
    }

    IdleScript script{500};
    UPoint clientOrigin;
};

} // namespace

TEST_F(Panels, APanelIsAWindowOfItsOwnInThePanelPlane)
{
    auto* panel = new UPanel(URect(10, 20, 110, 70), UPanel::kCaption, nullptr);
    EXPECT_STREQ(panel->getName(), "Panel");
    EXPECT_TRUE(desktop->getPanelPlane()->hasWindow(panel));
    const auto handle = static_cast<platform::WindowHandle>(panel->getLayerWindow());
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(system->getKind(handle), platform::WindowKind::TopLevel);
    EXPECT_EQ(system->getOwner(handle), frame.getFrameWindow());
    EXPECT_FALSE(system->isDecorated(handle)); // the panel draws its own frame
    // Places are relative to the frame's client area.
    UPoint screen;
    panel->getScreenPosition(screen);
    EXPECT_EQ(screen.x, clientOrigin.x + 10);
    EXPECT_EQ(screen.y, clientOrigin.y + 20);
    // The size rectangle was the client area; a normal panel gets exactly the client size it asks.
    EXPECT_EQ(panel->getClientRect().getWidth(), 100);
    EXPECT_EQ(panel->getClientRect().getHeight(), 50);
    EXPECT_GT(panel->getClientRect().top, UPanel::kSystemBorder); // below the caption
    ASSERT_TRUE(panel->setClientSize(UPoint(150, 90)));
    EXPECT_EQ(panel->getClientRect().getWidth(), 150);
    EXPECT_EQ(panel->getClientRect().getHeight(), 90);
    EXPECT_EQ(system->getClientRect(handle).right, panel->getSize().getWidth());
    auto* named = new UPanel(URect(0, 0, 50, 50), 0, "Mixer");
    EXPECT_STREQ(named->getName(), "Mixer");
    named->close();
    panel->close();
    EXPECT_FALSE(system->isWindow(handle));
}

TEST_F(Panels, ToolStyleHasCaptionStripsInTheSchemeColour)
{
    auto* panel = new UPanel(URect(10, 10, 130, 70), UPanel::kToolStyle, "Tools");
    panel->show();
    drain();
    const int32_t strip = panel->getCaptionHeight();
    EXPECT_EQ(strip, UPanel::kSystemCaption / 2 + UPanel::kSystemBorder + UPanel::kSystemFrame);
    EXPECT_EQ(panel->getClientRect().left, strip);
    EXPECT_EQ(panel->getSize().getWidth() - panel->getClientRect().right, strip);
    auto pixels = system->readPixels(static_cast<platform::WindowHandle>(panel->getLayerWindow()));
    ASSERT_TRUE(pixels);
    const uint32_t colour = UScheme::getDefaultScheme()->getColor(34).getRGB();
    const int32_t w = pixels->getWidth(), midY = pixels->getHeight() / 2;
    EXPECT_EQ(pixels->getPixel(strip / 2, midY) & 0xFFFFFF, colour);
    EXPECT_EQ(pixels->getPixel(w - strip / 2, midY) & 0xFFFFFF, colour);
    EXPECT_NE(pixels->getPixel(w / 2, midY) & 0xFFFFFF, colour);
    panel->close();
}

TEST_F(Panels, ActivatingAPanelBehindBringsItToTheFront)
{
    auto* back = new UPanel(URect(10, 10, 110, 60), UPanel::kCaption, "Back");
    auto* front = new UPanel(URect(300, 10, 400, 60), UPanel::kCaption, "Front");
    back->show();
    front->show();
    drain();
    ASSERT_EQ(desktop->getFrontPanelWindow(), front);
    UPoint at;
    back->getScreenPosition(at);
    display().click(at.x + 50, at.y + 40);
    drain();
    EXPECT_EQ(desktop->getFrontPanelWindow(), back);
    EXPECT_EQ(system->getTopLevels().front(), static_cast<platform::WindowHandle>(back->getLayerWindow()));
    front->close();
    back->close();
}

TEST_F(Panels, AFramelessPanelMovesAndSizesByDragging)
{
    auto* panel = new UPanel(URect(100, 100, 300, 250), kFrameless, "Floating");
    panel->show();
    drain();
    UPoint at;
    panel->getScreenPosition(at);
    const URect before = panel->getSize();

    // The middle moves it; the mouse point used stays on the screen.
    pressAndRun(UPoint(at.x + 100, at.y + 75), platform::ButtonLeft, {});
    display().moveMouse(at.x + 130, at.y + 95);
    drain();
    display().releaseButton(platform::ButtonLeft);
    drain();
    EXPECT_EQ(panel->getSize().left, before.left + 30);
    EXPECT_EQ(panel->getSize().top, before.top + 20);
    EXPECT_FALSE(UWindowDragger::getInstance()->isCapturing());

    // 3 pixels from the right edge: a horizontal resize, the left edge stays.
    panel->getScreenPosition(at);
    URect r = panel->getSize();
    pressAndRun(UPoint(at.x + r.getWidth() - 3, at.y + 50), platform::ButtonLeft,
                {[&] { display().moveMouse(at.x + r.getWidth() + 37, at.y + 70); },
                 [&] { display().releaseButton(platform::ButtonLeft); }});
    EXPECT_EQ(panel->getSize().left, r.left);
    EXPECT_EQ(panel->getSize().getWidth(), r.getWidth() + 40);
    EXPECT_EQ(panel->getSize().getHeight(), r.getHeight());

    // The left edge dragged to the right beyond the minimum width: the right edge stays.
    URect limits;
    panel->getSizeLimits(limits);
    r = panel->getSize();
    pressAndRun(UPoint(at.x + 2, at.y + 50), platform::ButtonLeft,
                {[&] { display().moveMouse(at.x + r.getWidth(), at.y + 50); },
                 [&] { display().releaseButton(platform::ButtonLeft); }});
    EXPECT_EQ(panel->getSize().right, r.right);
    EXPECT_EQ(panel->getSize().getWidth(), limits.left);

    // A middle press neither moves nor sizes.
    r = panel->getSize();
    panel->getScreenPosition(at);
    pressAndRun(UPoint(at.x + 20, at.y + 20), platform::ButtonMiddle, {});
    display().moveMouse(at.x + 60, at.y + 60);
    drain();
    display().releaseButton(platform::ButtonMiddle);
    drain();
    EXPECT_TRUE(panel->getSize().isEqual(r));
    panel->close();
}

TEST(UWindowDragger, ZonesAndTheirCursors)
{
    auto* window = new UPanel(URect(0, 0, 100, 80), kFrameless, "w"); // no layer: just the window
    struct Case {
        UPoint where;
        int32_t dx, dy, cursor;
    } cases[] = {
        {{97, 40}, 1, 0, 5},  {{50, 78}, 0, 1, 6},   {{2, 2}, -1, -1, 7},
        {{97, 77}, 1, 1, 7},  {{3, 77}, -1, 1, 8},   {{50, 40}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t dx = 9, dy = 9;
        UWindowDragger::getInstance()->findZone(window, c.where, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.where.x << "," << c.where.y;
        EXPECT_EQ(dy, c.dy) << c.where.x << "," << c.where.y;
        EXPECT_EQ(UWindowDragger::cursorKindFor(dx, dy), c.cursor);
    }
    EXPECT_FALSE(UWindowDragger::getInstance()->resizeLoop(window, 0, 0));
    window->close();
}
