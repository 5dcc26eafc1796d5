// The range selection: times that keep their order, states, rows and their shifting, one notice per
// change to each listener, and positions through the owner view.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/core/uscale.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimeview.h"

namespace {

class Listener : public CmObject {
public:
    void update(CmObject*, int32_t) override { ++heard; }
    int heard = 0;
};

TTime timeRangeSeconds(double value) { return TTime(TTimeDomain::seconds(), value); }

} // namespace

TEST(PRangeSelection, TimesKeepTheirOrderAndEveryStepIsHeardOnce)
{
    PRangeSelection range;
    Listener listener;
    PRangeSelection::addListener(&range, &listener);
    EXPECT_EQ(range.getState(), PRangeSelection::kEmpty);
    range.setEnd(timeRangeSeconds(2.0));
    range.setStart(timeRangeSeconds(3.0)); // drags the end along
    EXPECT_DOUBLE_EQ(range.getEnd().getValue(), 3.0);
    EXPECT_EQ(range.getState(), PRangeSelection::kPoint);
    range.setEnd(timeRangeSeconds(1.0)); // drags the start along
    EXPECT_DOUBLE_EQ(range.getStart().getValue(), 1.0);
    range.setTimes(timeRangeSeconds(5.0), timeRangeSeconds(2.0));
    EXPECT_DOUBLE_EQ(range.getStart().getValue(), 2.0);
    EXPECT_EQ(range.getState(), PRangeSelection::kRange);
    range.extendTo(timeRangeSeconds(1.0), timeRangeSeconds(4.0));
    EXPECT_DOUBLE_EQ(range.getStart().getValue(), 1.0);
    EXPECT_DOUBLE_EQ(range.getEnd().getValue(), 5.0);
    EXPECT_EQ(listener.heard, 5);

    range.setRangeFlag(PRangeSelection::kQuiet, true);
    range.setStart(timeRangeSeconds(0.5));
    EXPECT_EQ(listener.heard, 5);
    range.setRangeFlag(PRangeSelection::kQuiet, false);

    range.removeAll();
    EXPECT_EQ(listener.heard, 6);
    range.removeAll(); // already empty: nothing to tell
    EXPECT_EQ(listener.heard, 6);
    URect rect(1, 2, 3, 4);
    EXPECT_FALSE(range.getRect(rect));
    EXPECT_TRUE(rect.isEmpty() && rect.left == 0 && rect.bottom == 0);
    range.removeListener(&listener);
    range.setStart(timeRangeSeconds(1.0));
    EXPECT_EQ(listener.heard, 6);
}

TEST(PRangeSelection, RowsShiftWithinTheScale)
{
    auto scale = fAdopt(new UScale);
    scale->setDefaultSize(20);
    PRangeSelection range(nullptr, scale.get());
    range.setRowCount(6);
    range.setRows(2, 3);
    range.selectRow(5);
    EXPECT_FALSE(range.isContiguous());
    range.deselectRow(5);
    range.selectRow(4);
    EXPECT_TRUE(range.isContiguous());
    EXPECT_EQ(range.countRows(), 3);

    range.setRows(0, 1);
    EXPECT_FALSE(range.shiftRows(-1, true)); // the top row cannot move up
    EXPECT_TRUE(range.isRowSelected(0));
    EXPECT_TRUE(range.shiftRows(-1, false)); // row 0 drops out
    EXPECT_TRUE(range.isRowSelected(0));
    EXPECT_FALSE(range.isRowSelected(1));
    EXPECT_TRUE(range.shiftRows(2, true));
    EXPECT_EQ(range.firstRow(), 2);

    range.setRangeFlag(PRangeSelection::kAllRows, true);
    EXPECT_EQ(range.firstRow(), 0);
    EXPECT_EQ(range.lastRow(), 5);
    EXPECT_EQ(range.rowAtY(45), 2);
}

TEST(PRangeSelection, PositionsGoThroughTheOwnerView)
{
    auto view = fAdopt(new PTimeView(URect(0, 0, 400, 80), nullptr));
    view->setTimeScale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0)).get());
    PRangeSelection range(view.get(), nullptr);
    range.setXRange(350, -20); // clamped to the view and ordered
    EXPECT_DOUBLE_EQ(range.getStart().getSeconds(), 0.0);
    EXPECT_DOUBLE_EQ(range.getEnd().getSeconds(), 3.5);
    range.setEndX(900);
    EXPECT_DOUBLE_EQ(range.getEnd().getSeconds(), 4.0);
    URect rect;
    ASSERT_TRUE(range.getRect(rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 400);
    EXPECT_EQ(rect.bottom, 80);
}
