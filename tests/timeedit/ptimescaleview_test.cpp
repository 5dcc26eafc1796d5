// The ruler: clicks locate, Ctrl and Alt drag the locators, the top strip draws a new cycle, Shift
// drags zoom, and the format menu (from a right click or the button beside it) switches formats.
#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/scriptedloop.h"
#include "frame/values/uvalue.h"
#include "locatortransport.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescalemenu.h"
#include "timeedit/editors/ptimescaleview.h"
#include "timeviewfixture.h"
#include "transport/ttimedomainvalue.h"

namespace {

// A 1000-pixel ruler over the test editor's 10 s (0.01 s per pixel), showing the cycle, in a
// scroll view as wide as asked.
struct Ruler {
    explicit Ruler(int32_t visibleWidth = 1000)
    {
        ruler = fAdopt(new PTimeScaleView(URect(0, 0, 1000, 16), PTimeScaleView::kShowsCycle));
        ruler->retain(); // the scroll view's reference
        scroller = fAdopt(new UScrollView(URect(0, 0, visibleWidth, 16), 0, ruler.get(), 16));
        ruler->setTimeScale(editor.controller->getTimeScale());
        editor.unit->addView(ruler.get());
    }
    ~Ruler() { editor.unit->removeView(ruler.get()); }
    LocatorTransport transport;
    TestTimeEditor editor{400};
    FRef<PTimeScaleView> ruler;
    FRef<UScrollView> scroller;
};

} // namespace

TEST(PTimeScaleView, TakesTheTransportLocatorsAndDropsThemWithTheCycleOption)
{
    Ruler r;
    EXPECT_EQ(r.ruler->getLeftLocatorValue(), r.transport.left.get());
    EXPECT_EQ(r.ruler->getRightLocatorValue(), r.transport.right.get());
    EXPECT_EQ(r.ruler->createSelection(), nullptr);
    r.ruler->setOptions(PTimeScaleView::kAlternateLook);
    EXPECT_EQ(r.ruler->getLeftLocatorValue(), nullptr);
    EXPECT_EQ(r.ruler->getOptions(), PTimeScaleView::kAlternateLook);
    // The ruler performs no commands and opens no context menu.
    FMessage execute(2000);
    EXPECT_EQ(r.ruler->handleMessage(execute), 0);
    FMessage context(2005);
    EXPECT_EQ(r.ruler->handleMessage(context), -1);
}

TEST(PTimeScaleView, ClickAndDragLocates)
{
    Ruler r;
    ScriptedLoop loop;
    loop.hold(300, 8).hold(400, 8).hold(500, 8).release(500, 8); // the first frame is the press
    EXPECT_TRUE(r.ruler->onMouseDown(UPoint(300, 8)));
    EXPECT_NEAR(r.transport.position, 5.0, 0.011);
    EXPECT_NEAR(r.editor.controller->getCursorTime().getSeconds(), 5.0, 0.011);
    // The locators stay where they were.
    EXPECT_DOUBLE_EQ(r.transport.left->getTime().getSeconds(), 1.0);
    EXPECT_DOUBLE_EQ(r.transport.right->getTime().getSeconds(), 4.0);

    // A drag past the end stops at the end.
    ScriptedLoop past;
    past.hold(300, 8).hold(5000, 8).release(5000, 8);
    r.ruler->onMouseDown(UPoint(300, 8));
    EXPECT_DOUBLE_EQ(r.transport.position, 10.0);
}

TEST(PTimeScaleView, LocatorsAreDraggedAndANewCycleDrawnInTheTopStrip)
{
    struct Case {
        const char* what;
        int32_t modifiers;
        UPoint hover; // where the mouse rested before the press (no hover: -1)
        UPoint press;
        int32_t dragX;
        double wantLeft, wantRight;
    };
    const Case cases[] = {
        {"Ctrl drags the left locator", 4, UPoint(-1, -1), UPoint(500, 12), 250, 2.5, 4.0},
        {"Alt drags the right locator", 2, UPoint(-1, -1), UPoint(500, 12), 700, 1.0, 7.0},
        {"the right handle", 0, UPoint(398, 4), UPoint(398, 4), 800, 1.0, 8.0},
        {"the left handle", 0, UPoint(102, 4), UPoint(102, 4), 50, 0.5, 4.0},
        {"a new cycle in the top strip", 0, UPoint(600, 1), UPoint(600, 1), 900, 6.0, 9.0},
        {"a right locator dragged left of the left one", 2, UPoint(-1, -1), UPoint(500, 12), 50, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ruler r;
        if (c.hover.x >= 0)
            r.ruler->onMouseMove(c.hover);
        ScriptedLoop loop;
        loop.hold(c.press.x, c.press.y, c.modifiers).hold(c.dragX, 8, c.modifiers).release(c.dragX, 8);
        EXPECT_TRUE(r.ruler->onMouseDown(c.press));
        EXPECT_NEAR(r.transport.left->getTime().getSeconds(), c.wantLeft, 0.011);
        EXPECT_NEAR(r.transport.right->getTime().getSeconds(), c.wantRight, 0.011);
        EXPECT_EQ(r.transport.locates, 0); // dragging a locator does not locate
    }
}

TEST(PTimeScaleView, HoverFindsTheHandlesAndTheTopStrip)
{
    Ruler r; // left locator at x 100, right at 400; handles 8 pixels wide and high
    const struct {
        UPoint at;
        uint32_t want;
    } cases[] = {
        {UPoint(103, 5), PTimeScaleView::kOverLeftHandle},
        {UPoint(396, 5), PTimeScaleView::kOverRightHandle},
        {UPoint(250, 1), PTimeScaleView::kInTopStrip},
        {UPoint(250, 10), 0},
        {UPoint(103, 2), PTimeScaleView::kOverLeftHandle}, // over a handle the strip is 2 pixels
        {UPoint(250, 2), PTimeScaleView::kInTopStrip},
    };
    for (const auto& c : cases) {
        r.ruler->onMouseMove(c.at);
        EXPECT_EQ(r.ruler->getHover(), c.want) << c.at.x << "," << c.at.y;
    }
    r.ruler->onMouseExit(UPoint(0, 0));
    EXPECT_EQ(r.ruler->getHover(), 0u);
}

TEST(PTimeScaleView, ShiftDragZoomsByTheDistanceAboveOrBelow)
{
    const struct {
        int32_t toY;
        double factor;
    } cases[] = {{-32, 3.0}, {48, 1.0 / 3.0}};
    for (const auto& c : cases) {
        Ruler r(400); // the widest zoom shows the 10 s in the 400 visible pixels
        r.editor.controller->getTimeScale()->setZoom(0.002);
        const double before = r.editor.controller->getTimeScale()->getZoom();
        ScriptedLoop loop;
        loop.hold(300, 8, 1).hold(300, c.toY, 1).release(300, c.toY);
        EXPECT_TRUE(r.ruler->onMouseDown(UPoint(300, 8)));
        EXPECT_NEAR(r.editor.controller->getTimeScale()->getZoom() / before, c.factor, 0.01) << c.toY;
        EXPECT_FALSE(r.editor.controller->isZooming());
        EXPECT_EQ(r.transport.locates, 0);
    }
}

TEST(PTimeScaleView, FormatMenuSwitchesTheScaleOrTheTransport)
{
    Ruler r;
    PTimeScale* scale = r.editor.controller->getTimeScale();
    {
        ScriptedLoop loop;
        loop.clickButton = 4;
        loop.popupAnswer = 3; // "25 fps"
        loop.release(300, 8);
        EXPECT_TRUE(r.ruler->onMouseDown(UPoint(300, 8)));
        ASSERT_EQ(loop.popupTexts.size(), size_t(TTimeDomain::kKindCount));
        EXPECT_TRUE(loop.popupTicks[TTimeDomain::kSeconds]);
        EXPECT_EQ(scale->getDisplayKind(), TTimeDomain::kFrames25);
        EXPECT_EQ(r.transport.format->getValue(), TTimeDomain::kSeconds);
    }
    {
        // With a modifier held the transport's format changes instead.
        ScriptedLoop loop;
        loop.popupAnswer = 1;
        loop.hold(0, 0, 4);
        r.ruler->showFormatMenu(UPoint(10, 8));
        EXPECT_EQ(r.transport.format->getValue(), TTimeDomain::kSeconds);
        loop.popupAnswer = 5;
        r.ruler->showFormatMenu(UPoint(10, 8));
        EXPECT_EQ(r.transport.format->getValue(), TTimeDomain::kFrames30);
    }
    {
        // A scale that may change its linear domain offers both, marking the one in force.
        scale->setFlag(PTimeScale::kMayChangeLinear, true);
        ScriptedLoop loop;
        auto menu = fAdopt(new PTimeScaleMenu(URect(0, 0, 16, 20), r.ruler.get()));
        menu->getButtonValue()->setValue(1);
        menu->update(menu->getButtonValue(), 1);
        ASSERT_EQ(loop.popupTexts.size(), size_t(TTimeDomain::kKindCount + 3));
        EXPECT_EQ(loop.popupTexts.back(), "Bars+Beats Linear");
        EXPECT_TRUE(loop.popupTicks[TTimeDomain::kKindCount + 1]);
        EXPECT_FALSE(loop.popupTicks.back());
    }
}
