// The tooltip collection: which view's tooltip shows as the mouse moves, when it goes, and the tip
// window that shows it; and the special windows' planes, sizes and message forwarding.
#include <gtest/gtest.h>

#include "dialogtestsupport.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/viewtestsupport.h"
#include "frame/gui/core/udialog.h"
#include "frame/gui/skinned/uknob.h"
#include "frame/gui/skinned/ufullscreenwindow.h"
#include "frame/gui/core/upopupwindow.h"
#include "frame/gui/skinned/utooltipcollection.h"
#include "frame/gui/core/utooltipcontrol.h"
#include "scriptedloop.h"

namespace {
UView* tipped(const URect& rect, const char* name, const char* tip)
{
    auto* view = new UView(rect, name);
    view->setTooltip(tip);
    return view;
}

// A window with a button (tip "Play"), a panel (tip "Panel") holding a knob (tip "Gain") and a bare
// view; its tree is built in code.
struct TipTree {
    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 300, 200)));
    UView* button = tipped(URect(10, 10, 60, 30), "button", "Play");
    UView* panel = tipped(URect(100, 10, 200, 110), "panel", "Panel");
    UView* knob = tipped(URect(10, 10, 40, 40), "knob", "Gain");
    UView* bare = tipped(URect(10, 150, 60, 170), "bare", "");
    TipTree()
    {
        window->addView(button);
        panel->addView(knob);
        window->addView(panel);
        window->addView(bare);
    }
};
} // namespace

TEST(ToolTipCollection, TheDeepestViewWithATooltipUnderTheMouseIsFound)
{
    TipTree tree;
    struct Case {
        UPoint where;
        const char* found;
    };
    const Case cases[] = {
        {UPoint(20, 20), "button"}, {UPoint(120, 30), "knob"}, {UPoint(180, 100), "panel"},
        {UPoint(20, 160), nullptr}, {UPoint(250, 190), nullptr},
    };
    for (const Case& c : cases) {
        UView* found = UToolTipCollection::findTooltipView(tree.window.get(), c.where);
        EXPECT_STREQ(found ? found->getName() : nullptr, c.found) << c.where.x << "," << c.where.y;
    }
    tree.panel->hide();
    EXPECT_EQ(UToolTipCollection::findTooltipView(tree.window.get(), UPoint(120, 30)), nullptr);
}

TEST(ToolTipCollection, EnteringMovesTheTipAndHidingOrForgettingEndsIt)
{
    TipTree tree;
    UToolTipCollection collection;
    collection.enterView(tree.window.get(), UPoint(20, 20));
    EXPECT_EQ(collection.getCurrentView(), tree.button);
    // The pointer over no view with a tip (an empty area, a view without a tip) ends the tip: it
    // does not wait on the screen for the next view with one.
    for (const UPoint& away : {UPoint(250, 190), UPoint(20, 160)}) {
        collection.enterView(tree.window.get(), UPoint(20, 20));
        EXPECT_EQ(collection.getCurrentView(), tree.button);
        collection.enterView(tree.window.get(), away);
        EXPECT_EQ(collection.getCurrentView(), nullptr) << away.x << "," << away.y;
    }
    collection.enterView(tree.window.get(), UPoint(120, 30));
    EXPECT_EQ(collection.getCurrentView(), tree.knob);
    collection.forgetView(tree.button); // not the current one: nothing
    EXPECT_EQ(collection.getCurrentView(), tree.knob);
    collection.forgetView(tree.knob);
    EXPECT_EQ(collection.getCurrentView(), nullptr);
    collection.enterView(tree.window.get(), UPoint(20, 20));
    collection.hide();
    EXPECT_EQ(collection.getCurrentView(), nullptr);
}

class SkinnedWindowsTest : public SkinnedDialogTest {};

TEST_F(SkinnedWindowsTest, MouseTrackingShowsTheTipOfTheViewUnderIt)
{
    auto* dialog = new UDialog(URect(50, 50, 350, 250), 0x20, "Tools");
    ASSERT_NE(dialog->getTooltipControl(), nullptr);
    UView* button = tipped(URect(10, 10, 80, 30), "button", "Play");
    UView* other = tipped(URect(10, 50, 80, 70), "other", "Stop");
    dialog->addView(button);
    dialog->addView(other);
    dialog->show();
    drain();
    UToolTipCollection& tips = UToolTipCollection::get();
    UPoint at(20, 10);
    button->localToScreen(at);
    controller.trackMouse(at);
    EXPECT_EQ(tips.getCurrentView(), button);
    EXPECT_STREQ(dialog->getTooltipControl()->getText(), "Play");
    EXPECT_TRUE(dialog->getTooltipControl()->isVisible());

    // While a text field is edited no tip is shown.
    controller.routeMouseDown(at);
    EXPECT_EQ(tips.getCurrentView(), nullptr);
    EXPECT_FALSE(dialog->getTooltipControl()->isVisible());
    controller.setTextEditView(other);
    UPoint onOther(20, 10);
    other->localToScreen(onOther);
    controller.trackMouse(onOther);
    EXPECT_EQ(tips.getCurrentView(), nullptr);
    controller.setTextEditView(nullptr);
    controller.trackMouse(onOther);
    EXPECT_EQ(tips.getCurrentView(), other);
    dialog->close();
    EXPECT_EQ(tips.getCurrentView(), nullptr); // the view went with its window
}

TEST_F(SkinnedWindowsTest, PopupAndFullScreenWindowsStandInTheirPlanes)
{
    auto* popup = new UPopupWindow(URect(10, 10, 10, 40), 0, "popup");
    EXPECT_EQ(popup->getSize().getWidth(), 50);
    EXPECT_EQ(popup->getSize().getHeight(), 50);
    EXPECT_TRUE(UDesktop::get()->getPopupPlane()->hasView(popup));
    popup->setCloseOnDeactivate(true);
    int32_t planeCount = UDesktop::get()->getPopupPlane()->countWindows();
    popup->onDeactivate(); // closes itself
    EXPECT_EQ(UDesktop::get()->getPopupPlane()->countWindows(), planeCount - 1);

    auto* full = new UFullScreenWindow(UFullScreenWindow::kHideCursor);
    EXPECT_TRUE(full->hidesCursor());
    EXPECT_EQ(full->getSize().getWidth(), UDesktop::getScreenBounds().getWidth());
    EXPECT_TRUE(UDesktop::get()->getFullScreenPlane()->hasView(full));
    full->close();
}

TEST_F(SkinnedWindowsTest, DialogPassesUnansweredMessagesToItsOwner)
{
    struct Owner : UDialog {
        using UDialog::UDialog;
        int32_t heard = 0;
        int32_t handleMessage(FMessage& message) override
        {
            if (message.isName("Ping"))
                return ++heard;
            return UDialog::handleMessage(message);
        }
    };
    auto* owner = new Owner(URect(0, 0, 200, 100), 0, "Owner");
    auto* dialog = new UDialog(URect(20, 20, 200, 100), 0x20000, "Child");
    owner->addChildWindow(dialog);
    FRef<FMessage> ping = FRef<FMessage>::adopt(new FMessage("Ping"));
    EXPECT_EQ(dialog->handleMessage(*ping), 1);
    FRef<FMessage> other = FRef<FMessage>::adopt(new FMessage("Nobody"));
    EXPECT_EQ(dialog->handleMessage(*other), 0);
    dialog->close();
    owner->close();
}

TEST_F(SkinnedWindowsTest, KnobOpensItsPopupSliderForOnePressAndClosesItAgain)
{
    auto* dialog = new UDialog(URect(50, 50, 350, 250), 0x20, "Knobs");
    auto* clickKnob = new UKnob(URect(10, 10, 50, 50), UKnob::kPopupOnClick, 30, 0, 100);
    auto* plainKnob = new UKnob(URect(60, 10, 100, 50), 0, 30, 0, 100);
    dialog->addView(clickKnob);
    dialog->addView(plainKnob);
    dialog->show();
    drain();
    ScriptedLoop loop;
    const int32_t popups = UDesktop::get()->getPopupPlane()->countWindows();
    struct Case {
        UKnob* knob;
        int32_t clickButton, modifiers;
        bool opens;
    };
    for (const Case& c : {Case{clickKnob, 1, 0, true}, Case{clickKnob, 4, 0, false}, Case{plainKnob, 1, 2, true},
                          Case{plainKnob, 1, 3, false}}) {
        loop.frames = {{0, 0, 0, c.modifiers}};
        loop.at = 0;
        loop.clickButton = c.clickButton;
        bool opened = false;
        // The popup stands in the popup plane while the knob's press runs.
        struct Watch : CmObject {
            bool* seen;
            int32_t before;
            int32_t handleMessage(FMessage&) override
            {
                *seen = *seen || UDesktop::get()->getPopupPlane()->countWindows() > before;
                return 0;
            }
        } watch;
        watch.seen = &opened;
        watch.before = popups;
        controller.addIdleListener(&watch);
        c.knob->onMouseDown(UPoint(20, 20));
        controller.removeIdleListener(&watch);
        EXPECT_EQ(opened, c.opens) << c.clickButton << " " << c.modifiers;
        EXPECT_EQ(UDesktop::get()->getPopupPlane()->countWindows(), popups);
    }
    dialog->close();
}
