// The song-position cursor of a time editor while the transport plays: paging at a tenth of the
// width, centring with stationary cursors, no scrolling while manipulating; and the full redraw
// that waits for a pause after zooming (an injected clock).
#include <gtest/gtest.h>

#include "frame/gui/core/uscrollview.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeviewfixture.h"

namespace {

TTime at(double seconds) { return TTime(TTimeDomain::seconds(), seconds); }

// Stationary cursors are shared by all editors: set for one test only.
struct StationaryCursors {
    explicit StationaryCursors(bool on) { PTimeEditController::setStationaryCursors(on); }
    ~StationaryCursors() { PTimeEditController::setStationaryCursors(false); }
};

} // namespace

// 10 s at 0.01 s per pixel: a 1000 pixel ruler seen 400 pixels wide; the margin is 400/10 - 1 = 39.
TEST(PTimeEditFollow, CursorPagesNearTheEdgesOfTheVisibleArea)
{
    struct Step {
        double seconds;
        int32_t scroll; // expected scroll position after the step
        int32_t cursorX;
    };
    const Step steps[] = {
        {3.6, 0, 360},   // 361 is the paging point
        {3.7, 331, 370}, // pages: the cursor stands the margin from the left edge
        {3.71, 331, 371},
        {7.5, 600, 750},  // far beyond the right edge: pages as far as the ruler goes
        {5.0, 139, 500}, // back left of the visible area: the margin from the right edge
        {1.0, 0, 100},    // never scrolled past the start
        {0.5, 0, 50},     // at the start a cursor left of the area does not scroll
    };
    TestTimeEditor editor;
    for (const Step& step : steps) {
        editor.controller->setPosition(at(step.seconds));
        EXPECT_EQ(editor.scroller->getHorizontalPosition(), step.scroll) << step.seconds;
        EXPECT_EQ(editor.controller->getCursorX(), step.cursorX) << step.seconds;
    }
}

TEST(PTimeEditFollow, StationaryCursorStaysCentredAndSameXDoesNothing)
{
    StationaryCursors stationary(true);
    TestTimeEditor editor;
    editor.controller->setPosition(at(5.0));
    EXPECT_EQ(editor.scroller->getHorizontalPosition(), 300);
    editor.controller->setPosition(at(6.0));
    EXPECT_EQ(editor.scroller->getHorizontalPosition(), 400);
    // Same pixel, another time: nothing happens, not even the stored time.
    editor.controller->setPosition(at(6.001));
    EXPECT_DOUBLE_EQ(editor.controller->getCursorTime().getSeconds(), 6.0);
    // Near the start the scroll stays at 0 and the cursor is left of the middle.
    editor.controller->setPosition(at(1.0));
    EXPECT_EQ(editor.scroller->getHorizontalPosition(), 0);
}

TEST(PTimeEditFollow, NoScrollingWhileManipulatingOrWithAutoScrollOff)
{
    TestTimeEditor editor;
    editor.controller->setManipulating(true);
    editor.controller->setPosition(at(8.0));
    EXPECT_EQ(editor.scroller->getHorizontalPosition(), 0);
    EXPECT_EQ(editor.controller->getCursorX(), 800);
    editor.controller->setManipulating(false);
    editor.controller->getSwitchValue()->setValue(0);
    editor.controller->setPosition(at(9.0));
    EXPECT_EQ(editor.scroller->getHorizontalPosition(), 0);
    EXPECT_EQ(editor.controller->getCursorX(), 900);
}

namespace {

class ClockController : public PTimeEditController {
public:
    int32_t getTicksNow() const override { return now; }
    int32_t now = 1000;
};

} // namespace

TEST(PTimeEditFollow, FullRedrawWaitsForAPauseAfterZooming)
{
    auto controller = fAdopt(new ClockController);
    // A gesture: the views drew simplified; the redraw follows 300 ms after the last zoom.
    controller->setZooming(true);
    controller->setStateFlag(PTimeEditController::kRedrawPendingZooming, true);
    controller->now += 300;
    controller->onIdle();
    EXPECT_TRUE(controller->isRedrawPending());
    controller->now += 1;
    controller->onIdle();
    EXPECT_FALSE(controller->isRedrawPending());
    EXPECT_TRUE(controller->isZooming()); // the gesture goes on
    controller->setZooming(false);
    // After a step: 200 ms.
    controller->noteZoomDone();
    controller->setStateFlag(PTimeEditController::kRedrawPending, true);
    controller->now += 200;
    controller->onIdle();
    EXPECT_TRUE(controller->isRedrawPending());
    controller->now += 1;
    controller->onIdle();
    EXPECT_FALSE(controller->isRedrawPending());
}

namespace {

class RangeUnit : public PEditUnitController {
public:
    RangeUnit(bool has, double start, double end) : has_(has), start_(start), end_(end) {}
    bool getRangeStart(TTime& out) override { return has_ && (out = at(start_), true); }
    bool getRangeEnd(TTime& out) override { return has_ && (out = at(end_), true); }

private:
    bool has_;
    double start_, end_;
};

} // namespace

TEST(PTimeEditFollow, EditRangeSpansTheUnitsThatGiveOne)
{
    auto controller = fAdopt(new ClockController);
    controller->addUnit(new RangeUnit(false, 0, 0));
    controller->addUnit(new RangeUnit(false, 0, 0));
    controller->updateScaleRange();
    EXPECT_DOUBLE_EQ(controller->getTimeScale()->getStart().getSeconds(), 86400.0);
    EXPECT_DOUBLE_EQ(controller->getTimeScale()->getEnd().getSeconds(), 0.0);
    controller->addUnit(new RangeUnit(true, 4.0, 6.0));
    controller->addUnit(new RangeUnit(true, 2.0, 5.0));
    controller->updateScaleRange();
    EXPECT_DOUBLE_EQ(controller->getTimeScale()->getStart().getSeconds(), 2.0);
    EXPECT_DOUBLE_EQ(controller->getTimeScale()->getEnd().getSeconds(), 6.0);
}
