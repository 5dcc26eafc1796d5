// The overview strip: fitted to the edit range, its box follows the visible range, and dragging
// the box, its edges or a new stretch in the upper half scrolls and zooms the editor.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/skinned/scriptedloop.h"
#include "timeedit/editors/ptimeoverview.h"
#include "timeviewfixture.h"

namespace {

TTime timeOverviewSeconds(double value) { return TTime(TTimeDomain::seconds(), value); }

// A 400-pixel editor over 10 s showing 2 s to 4 s, and a 200-pixel strip: 0.05 s per strip pixel,
// so the box spans 40 to 80.
struct Overview {
    Overview()
    {
        editor.controller->zoomToRange(timeOverviewSeconds(2.0), timeOverviewSeconds(4.0), false, false);
        strip = fAdopt(new PTimeOverview(URect(0, 0, 200, 38), nullptr, editor.controller.get()));
        strip->setTimeScale(fAdopt(new PTimeScale).get());
        strip->updateVisibleRange();
    }
    void visible(double& start, double& end)
    {
        TTime a;
        TTime b;
        editor.controller->getVisibleRange(a, b);
        start = a.getSeconds();
        end = b.getSeconds();
    }
    TestTimeEditor editor{400};
    FRef<PTimeOverview> strip;
};

} // namespace

TEST(PTimeOverview, FitsTheEditRangeAndFramesTheVisibleRange)
{
    Overview o;
    EXPECT_NEAR(o.strip->getTimeScale()->getZoom(), 0.05, 1e-9);
    int32_t x1 = 0;
    int32_t x2 = 0;
    ASSERT_TRUE(o.strip->getBox(x1, x2));
    EXPECT_EQ(x1, 40);
    EXPECT_EQ(x2, 80);

    // A strip of no width keeps its zoom.
    auto empty = fAdopt(new PTimeOverview(URect(0, 0, 0, 38), nullptr, o.editor.controller.get()));
    empty->setTimeScale(fAdopt(new PTimeScale).get());
    empty->getTimeScale()->setZoom(0.5);
    empty->updateVisibleRange();
    EXPECT_DOUBLE_EQ(empty->getTimeScale()->getZoom(), 0.5);
}

TEST(PTimeOverview, DraggingTheBoxScrollsAndItsEdgesZoom)
{
    struct Case {
        const char* what;
        int32_t pressX;
        int32_t dragX;
        double wantStart, wantEnd;
    };
    const Case cases[] = {
        {"move right against the end", 60, 400, 8.0, 10.0},
        {"move left against the start", 60, -300, 0.0, 2.0},
        {"move a little", 60, 70, 2.5, 4.5},
        {"left edge", 42, 20, 1.0, 4.0},
        {"right edge", 78, 120, 2.0, 6.0},
        {"left edge past the start", 42, -50, 0.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Overview o;
        ScriptedLoop loop;
        loop.hold(c.dragX, 30).release(c.dragX, 30);
        EXPECT_TRUE(o.strip->onMouseDown(UPoint(c.pressX, 30)));
        double start = 0.0;
        double end = 0.0;
        o.visible(start, end);
        EXPECT_NEAR(start, c.wantStart, 0.02);
        EXPECT_NEAR(end, c.wantEnd, 0.02);
        int32_t x1 = 0;
        int32_t x2 = 0;
        ASSERT_TRUE(o.strip->getBox(x1, x2));
        EXPECT_NEAR(x1, c.wantStart / 0.05, 1);
        EXPECT_NEAR(x2, c.wantEnd / 0.05, 1);
    }
}

TEST(PTimeOverview, NarrowBoxIsGrabbedAtItsLeftEdge)
{
    Overview o;
    o.editor.controller->zoomToRange(timeOverviewSeconds(2.0), timeOverviewSeconds(2.5), false, false); // 40 to 50
    ScriptedLoop loop;
    loop.hold(30, 30).release(30, 30);
    o.strip->onMouseDown(UPoint(45, 30)); // the middle of the box
    double start = 0.0;
    double end = 0.0;
    o.visible(start, end);
    EXPECT_NEAR(start, 1.5, 0.02); // the left edge moved, the right one stayed
    EXPECT_NEAR(end, 2.5, 0.02);
}

TEST(PTimeOverview, StretchDrawnInTheUpperHalfIsZoomedTo)
{
    {
        Overview o;
        ScriptedLoop loop;
        loop.hold(100, 10).hold(140, 10).release(140, 10);
        o.strip->onMouseDown(UPoint(100, 10));
        double start = 0.0;
        double end = 0.0;
        o.visible(start, end);
        // The band starts one pixel wide at the press.
        EXPECT_NEAR(start, 5.0, 0.06);
        EXPECT_NEAR(end, 7.0, 0.02);
    }
    {
        // A click without moving zooms to one pixel of the strip.
        Overview o;
        ScriptedLoop loop;
        loop.release(100, 10);
        o.strip->onMouseDown(UPoint(100, 10));
        double start = 0.0;
        double end = 0.0;
        o.visible(start, end);
        EXPECT_NEAR(start, 5.0, 0.06);
        EXPECT_NEAR(end - start, 0.05, 0.01);
    }
}
