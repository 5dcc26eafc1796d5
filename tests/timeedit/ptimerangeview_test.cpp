// The range selection's fields: typed start, end, length and rows change the selection as the user
// means them, the selection's changes show in the fields, and the row fields step the other way.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/core/uscale.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimerangeview.h"
#include "timeedit/editors/uinverseintvalue.h"
#include "transport/tdifftimevalue.h"
#include "transport/ttimevalue.h"

namespace {

TTime seconds(double value) { return TTime(TTimeDomain::seconds(), value); }

struct Fields {
    explicit Fields(double offset = 0.0, bool rows = true)
    {
        if (rows) {
            scale = fAdopt(new UScale);
            scale->setDefaultSize(20);
        }
        selection = fAdopt(new PRangeSelection(nullptr, scale.get()));
        selection->setRowCount(50);
        selection->setRange(seconds(2.0), seconds(5.0), 3, 6);
        view = fAdopt(static_cast<PRangeSelectionView*>(selection->createView(URect(0, 0, 400, 40), offset)));
    }
    FRef<UScale> scale;
    FRef<PRangeSelection> selection;
    FRef<PRangeSelectionView> view;
};

} // namespace

TEST(PRangeSelectionView, TypedTimesMoveOrResizeTheRange)
{
    // The fields show times shifted by the editor's origin; typed times are taken back by it.
    Fields fields(10.0);
    PRangeSelectionView& view = *fields.view;
    EXPECT_DOUBLE_EQ(view.getStartValue()->getSeconds(), 12.0);
    EXPECT_DOUBLE_EQ(view.getEndValue()->getSeconds(), 15.0);
    EXPECT_EQ(view.getFirstRowValue()->getValue(), 4);
    EXPECT_EQ(view.getLastRowValue()->getValue(), 7);

    // A new start moves the whole range and keeps its length.
    view.getStartValue()->setTimeAndReport(seconds(17.0));
    EXPECT_DOUBLE_EQ(fields.selection->getStart().getSeconds(), 7.0);
    EXPECT_DOUBLE_EQ(fields.selection->getEnd().getSeconds(), 10.0);
    EXPECT_DOUBLE_EQ(view.getEndValue()->getSeconds(), 20.0); // the selection's change came back

    // A new end changes the length only.
    view.getEndValue()->setTimeAndReport(seconds(21.5));
    EXPECT_DOUBLE_EQ(fields.selection->getStart().getSeconds(), 7.0);
    EXPECT_DOUBLE_EQ(fields.selection->getEnd().getSeconds(), 11.5);

    // A typed length moves the end.
    TTimeValue oneSecond(seconds(1.0));
    oneSecond.setAbsolute(true);
    CmCString text;
    oneSecond.getText(text);
    view.getLengthValue()->setText(text.getText());
    EXPECT_DOUBLE_EQ(fields.selection->getStart().getSeconds(), 7.0);
    EXPECT_NEAR(fields.selection->getEnd().getSeconds(), 8.0, 1e-6);
    EXPECT_TRUE(fields.selection->getRangeFlags() & PRangeSelection::kVisible);
}

TEST(PRangeSelectionView, TypedRowsKeepTheOtherBoundUnlessCrossed)
{
    struct Case {
        bool first;
        int32_t typed;
        bool allRows;
        int32_t wantFirst, wantLast;
    };
    const Case cases[] = {
        {true, 5, false, 4, 6},    // rows 4..7 in the fields: the first row moves down
        {false, 9, false, 3, 8},   // the last row moves down
        {true, 12, false, 11, 11}, // past the last row: that one row
        {true, 3, true, 2, 49},    // every row was selected: the last row stays the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Fields fields;
        fields.selection->setRangeFlag(PRangeSelection::kAllRows, c.allRows);
        UInverseIntValue* value = c.first ? fields.view->getFirstRowValue() : fields.view->getLastRowValue();
        value->setUserValue(c.typed);
        EXPECT_EQ(fields.selection->firstRow(), c.wantFirst);
        EXPECT_EQ(fields.selection->lastRow(), c.wantLast);
        EXPECT_FALSE(fields.selection->getRangeFlags() & PRangeSelection::kAllRows);
    }
}

TEST(PRangeSelectionView, EmptySelectionShowsZerosAndRowsStepUpwards)
{
    Fields fields;
    fields.selection->removeAll();
    PRangeSelectionView& view = *fields.view;
    EXPECT_DOUBLE_EQ(view.getStartValue()->getSeconds(), 0.0);
    EXPECT_DOUBLE_EQ(view.getEndValue()->getSeconds(), 0.0);
    TTime a;
    TTime b;
    view.getLengthValue()->getTimes(a, b);
    EXPECT_DOUBLE_EQ(b.minus(a), 0.0);
    EXPECT_EQ(view.getFirstRowValue()->getValue(), 1); // the fields' lowest row

    // Stepping up a row field moves to the row above: the number goes down.
    UInverseIntValue rows(1, 10000);
    rows.setValue(5);
    rows.increment();
    EXPECT_EQ(rows.getValue(), 4);
    rows.decrement();
    rows.decrement();
    EXPECT_EQ(rows.getValue(), 6);

    // Without a row scale there are no row fields.
    Fields noRows(0.0, false);
    EXPECT_EQ(noRows.view->getFirstRowValue(), nullptr);
    EXPECT_EQ(noRows.view->getLastRowValue(), nullptr);
}
