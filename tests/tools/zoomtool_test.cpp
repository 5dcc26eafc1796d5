// The zoom tool with scripted mouse gestures in a test time editor: zooming out with Alt, zooming to
// a dragged range and going back to the view before it; the vertical span asked of a zoom out.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/graphed/edit/rectedit.h"
#include "timeedit/timeviewfixture.h"
#include "tools/pzoomtool.h"

namespace {

constexpr int32_t kAlt = 2;
constexpr int32_t kCtrl = 4;

class ZoomToolTest : public ::testing::Test {
protected:
    ZoomToolTest()
    {
        input.controller = &ui;
        ui.setMessageSource(&input);
        editor.view->setTool(tool.get());
    }
    ~ZoomToolTest() override { ui.setMessageSource(nullptr); }
    void drag(UPoint from, const std::vector<UPoint>& through, int32_t keys = 0)
    {
        rectedit::gesture(ui, input.modifiers, editor.view, from, through, keys);
    }
    // The visible range in seconds.
    std::pair<double, double> visible()
    {
        TTime start;
        TTime end;
        EXPECT_TRUE(editor.controller->getVisibleRange(start, end));
        return {start.getSeconds(), end.getSeconds()};
    }
    double width() { return visible().second - visible().first; }

    rectedit::HeldInput input;
    UController ui;
    TestTimeEditor editor;
    FRef<PZoomTool> tool = fAdopt(new PZoomTool);
};

TEST_F(ZoomToolTest, AltZoomsOutADragZoomsToItsRangeAndCtrlGoesBackOnce)
{
    const double before = width();
    ASSERT_GT(before, 0.0);
    drag(UPoint(100, 50), {}, kAlt);
    EXPECT_NEAR(width(), 2 * before, before * 0.05);

    const auto wide = visible();
    int32_t x1 = 0;
    int32_t x2 = 0;
    editor.view->timeToX(TTime(TTimeDomain::seconds(), wide.first + 1.0), x1);
    editor.view->timeToX(TTime(TTimeDomain::seconds(), wide.first + 3.0), x2);
    drag(UPoint(x1, 40), {UPoint(x1 + 20, 60), UPoint(x2, 80)});
    EXPECT_TRUE(editor.controller->isZoomUndoSet());
    EXPECT_NEAR(visible().first, wide.first + 1.0, 0.1);
    EXPECT_NEAR(visible().second, wide.first + 3.0, 0.1);

    drag(UPoint(50, 50), {}, kCtrl);
    EXPECT_NEAR(visible().first, wide.first, 0.05);
    EXPECT_NEAR(visible().second, wide.second, 0.05);
    EXPECT_FALSE(editor.controller->isZoomUndoSet());
    // A second Ctrl-click has nothing to return to: it zooms out.
    drag(UPoint(50, 50), {}, kCtrl);
    EXPECT_NEAR(width(), 2 * (wide.second - wide.first), before * 0.1);
}

TEST(ZoomTool, ZoomingOutAsksForAQuarterMoreAboveMovedDownAtTheTopThenAQuarterMoreBelow)
{
    const struct {
        URect visible;
        int32_t top, bottom;
    } cases[] = {
        {URect(0, 0, 300, 400), 0, 625},     // -100 at the top moves the span down to 0..500
        {URect(0, 400, 300, 800), 300, 925}, // 300..800, then a quarter of 500 more below
        {URect(0, 30, 300, 430), 0, 625},    // partly above: down by the overshoot
        {URect(0, 10, 10, 13), 10, 13},      // too small to grow
    };
    for (const auto& c : cases) {
        const URect out = PZoomTool::getZoomOutRect(c.visible);
        EXPECT_EQ(out.top, c.top) << c.visible.top;
        EXPECT_EQ(out.bottom, c.bottom) << c.visible.top;
    }
}

} // namespace
