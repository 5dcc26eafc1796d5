// On a real X server (Xvfb): a document window with a tool bar over a group view of three groups
// (one of them floated out into its own panel) and a tabbed multi-pane view; the screen is put
// together from the frame and the floating panel and written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "frame/base/fref.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/values/uvalue.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/skinned/ufloatinggroup.h"
#include "frame/gui/skinned/ugroupview.h"
#include "frame/gui/skinned/umultipane.h"
#include "frame/gui/skinned/uoptiontoggle.h"
#include "frame/gui/skinned/utoolbar.h"
#include "platform/draw/drawsurface.h"
#include "scriptedloop.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

// Each group's content: a titled frame with a label, as wide as the name says.
struct Panels : UGroupContentMaker {
    UView* createView(const char* name, USkinDelegate*) override
    {
        static const std::map<std::string, int32_t> widths = {{"Inspector", 160}, {"Mixer", 220}, {"Browser", 180}};
        auto found = widths.find(name);
        if (found == widths.end())
            return nullptr;
        auto* panel = new UFrame(URect(0, 0, found->second, 200), 2, name);
        panel->addView(new ULabel(URect(10, 30, found->second - 10, 50), name, ULabel::kAlignLeft, 0));
        return panel;
    }
};

class GroupViewScreen : public xtest::X11FrameTest {
protected:
    GroupViewScreen() : X11FrameTest("Group View Tests", "OxbeamXGroups") {}
};

TEST_F(GroupViewScreen, GroupViewWithAFloatingGroupAndAToolBar)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* window = new UDocWindow(URect(10, 10, 650, 420), UWindow::kResizable, "Groups");

    auto* bar = new UToolBar(URect(0, 0, 640, 28), "Tools");
    for (int32_t i = 0; i < 4; ++i)
        bar->addView(new UOptionToggle(URect(6 + i * 50, 4, 46 + i * 50, 24), UTextDisplay::kFramed, nullptr, nullptr, 0));
    window->addView(bar);

    auto* groups = new UGroupView(URect(0, 32, 640, 272), "Groups", UGroupView::kHorizontal | UGroupView::kSeparators);
    window->addView(groups);
    FRef<Panels> maker = FRef<Panels>::adopt(new Panels);
    groups->addGroup("Inspector", maker.get(), true);
    groups->addGroup("Mixer", maker.get(), true);
    UGroup* browser = groups->addGroup("Browser", maker.get(), true);
    browser->setFlags(browser->getFlags() | UGroup::kFloatable);

    auto* panes = new UMultiPane(URect(0, 280, 640, 400), 0);
    window->addView(panes);
    for (const char* name : {"Notes", "Markers", "History"})
        panes->addView(new ULabel(URect(0, 0, 620, 80), name, ULabel::kAlignLeft, 0));
    window->show();
    run(200);

    // Float the browser next to the window, as a drag onto the free desktop does.
    browser->hide();
    browser->setState(UGroup::kFloating);
    ASSERT_TRUE(browser->openFloating(UPoint(700, 120), groups));
    browser->getVisibleValue()->setValue(1);
    UFloatingGroup* floating = browser->getFloatingPanel();
    ASSERT_NE(floating, nullptr);
    run(300);

    // The screen: the frame, then the floating panel where it stands.
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const platform::PixelRect frameRect = system->getWindowRect(frame.getFrameWindow());
    const auto panelHandle = static_cast<platform::WindowHandle>(floating->getLayerWindow());
    auto panelShot = system->readPixels(panelHandle);
    ASSERT_TRUE(panelShot);
    const platform::PixelRect at = system->getWindowRect(panelHandle);
    shot->bitBlt({at.left - frameRect.left, at.top - frameRect.top, at.right - frameRect.left, at.bottom - frameRect.top},
                 *panelShot, 0, 0, platform::BlitRop::SrcCopy);
    const auto png = xtest::outputFolder() / "group-view.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_EQ(groups->lengthOf(groups->getGroup(0)) + groups->lengthOf(groups->getGroup(1)) + UGroupView::kGap, 640);
}

// Groups dragged under a scripted pointer: halfway through, the screen is saved with the live
// picture of the dragged group, then with the outline a plain drag draws, and with the separator's
// outline sprite.
TEST_F(GroupViewScreen, GroupDragsInProgress)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* window = new UDocWindow(URect(10, 10, 650, 300), UWindow::kResizable, "Groups");
    auto* groups = new UGroupView(URect(0, 0, 640, 240), "Groups",
                                  UGroupView::kHorizontal | UGroupView::kSeparators | UGroupView::kMoveInside);
    window->addView(groups);
    FRef<Panels> maker = FRef<Panels>::adopt(new Panels);
    groups->addGroup("Inspector", maker.get(), true);
    groups->addGroup("Mixer", maker.get(), true);
    groups->addGroup("Browser", maker.get(), true);
    window->show();
    run(200);

    // A loop that saves the frame window once the pointer reaches its third place.
    struct Shooting : ScriptedLoop {
        std::function<void()> shoot;
        bool flushPaintAndTimers() override
        {
            ScriptedLoop::flushPaintAndTimers();
            if (at == 3 && shoot)
                shoot();
            return true;
        }
    };
    // A modifier held at the press asks for the live picture.
    auto drag = [&](const char* file, int32_t modifiers, bool separator) {
        UGroup* inspector = groups->getGroup(0);
        UPoint start = separator ? UPoint(groups->lengthOf(inspector) + 4, 120) : UPoint(60, 60);
        UPoint screen = start;
        groups->localToScreen(screen);
        bool shot = false;
        {
            Shooting loop;
            loop.shoot = [&] {
                system->presentAll();
                auto pixels = system->readPixels(frame.getFrameWindow());
                ASSERT_TRUE(pixels);
                const auto png = xtest::outputFolder() / file;
                shot = pixels->writePng(png.c_str());
            };
            for (int32_t step = 0; step < 4; ++step)
                loop.hold(screen.x + step * 40, screen.y + step * 10, modifiers);
            loop.escape().release(screen.x + 160, screen.y + 40);
            if (separator)
                groups->trackSeparator(inspector, start, false);
            else
                groups->dragGroup(inspector, UPoint(start.x, start.y));
        }
        EXPECT_TRUE(shot) << file;
        EXPECT_EQ(groups->indexOf(inspector), 0); // Escape left it where it was
    };
    drag("group-drag-live.png", UKeyCode::kCtrl, false);
    drag("group-drag-outline.png", 0, false);
    drag("group-drag-separator.png", 0, true);
}

} // namespace
