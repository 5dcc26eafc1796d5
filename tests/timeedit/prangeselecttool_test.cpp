// The range tool with scripted mouse gestures, in the event area (ranges over track rows) and in a
// test editor without rows: drawing, extending, moving an edge, toggling a row and the stored range,
// each change one undo step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/meditcontext.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/rectedit.h"
#include "frame/gui/core/ucursor.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselecttool.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"
#include "timeviewfixture.h"

namespace {

constexpr int32_t kShift = 1;
constexpr int32_t kCtrl = 4;

TTime sec(double s) { return TTime(TTimeDomain::seconds(), s); }

// "start-end rows" of a range, e.g. "1-3 0110"; rows only for a range that has a row scale.
std::string describe(const PRangeSelection& r, int32_t rows)
{
    char times[64];
    std::snprintf(times, sizeof times, "%g-%g", r.getStart().getSeconds(), r.getEnd().getSeconds());
    std::string out(times);
    if (rows > 0) {
        out += " ";
        for (int32_t i = 0; i < rows; ++i)
            out += r.isRowSelected(i) ? "1" : "0";
    }
    return out;
}

class RangeToolAreaTest : public ::testing::Test, public TrackListProject {
protected:
    RangeToolAreaTest()
        : context(fAdopt<MContext>(new MEditContext(root.get()))),
          scale(fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 0.01)))
    {
        input.controller = &ui;
        ui.setMessageSource(&input);
        for (const char* name : {"A", "B", "C", "D"})
            addTrack(name);
        list().rebuild();
        area = new PTrackViewList(&list(), context.get());
        area->setTimeScale(scale.get());
        area->setTool(tool.get());
        range = fCast<PRangeSelection>(area->getSelection());
    }
    ~RangeToolAreaTest() override
    {
        area->release();
        ui.setMessageSource(nullptr);
    }
    // The point at a time in the middle of a row.
    UPoint at(double seconds, int32_t row) const
    {
        int32_t x = 0;
        area->timeToX(sec(seconds), x);
        const URect r = area->getRowAt(row)->getSize();
        return UPoint(x, (r.top + r.bottom) / 2);
    }
    void drag(UPoint from, std::vector<UPoint> through, int32_t keys = 0)
    {
        rectedit::gesture(ui, input.modifiers, area, from, through, keys);
        FDependencies::flushDeferred();
    }
    int32_t undoDepth() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    rectedit::HeldInput input;
    UController ui;
    FRef<MContext> context;
    FRef<PTimeScale> scale;
    FRef<PRangeSelectTool> tool = fAdopt(new PRangeSelectTool);
    PTrackViewList* area = nullptr;
    PRangeSelection* range = nullptr;
};

TEST_F(RangeToolAreaTest, DrawsResizesAndExtendsARangeOverRowsEachChangeOneUndoStep)
{
    ASSERT_NE(range, nullptr);
    const int32_t depth = undoDepth();
    drag(at(1.0, 0), {at(2.0, 1), at(3.0, 2)});
    EXPECT_EQ(describe(*range, 4), "1-3 1110");
    EXPECT_EQ(undoDepth(), depth + 1);

    // On the right edge the time changes and the rows stay, though the mouse goes down a row.
    UPoint edge = at(3.0, 1);
    tool->activate(edge);
    EXPECT_EQ(tool->getCursor(edge), UCursor::get(UCursor::kSizeWE));
    drag(edge, {at(4.0, 3)});
    EXPECT_EQ(describe(*range, 4), "1-4 1110");
    EXPECT_EQ(undoDepth(), depth + 2);

    // Shift after the end extends from the start to the pressed time.
    tool->activate(at(6.0, 3));
    drag(at(6.0, 3), {at(6.0, 3)}, kShift);

    EXPECT_EQ(undoDepth(), depth + 3);

    // A click inside the range without moving leaves it as it was, and adds no step.
    EXPECT_EQ(describe(*range, 4), "1-6 1111");
    tool->activate(at(2.0, 3));
    const std::string before = describe(*range, 4);
    drag(at(2.0, 3), {at(2.0, 3)}, kShift);
    EXPECT_EQ(describe(*range, 4), before);
    EXPECT_EQ(undoDepth(), depth + 3);

    // Ctrl inside the range toggles the pressed row only.
    tool->activate(at(2.0, 1));
    drag(at(2.0, 1), {at(2.0, 1)}, kCtrl);
    EXPECT_EQ(describe(*range, 4), "1-6 1011");
    EXPECT_EQ(undoDepth(), depth + 4);
}

TEST_F(RangeToolAreaTest, HoverFindsEdgesWithinTwoPixelsAndTheInsideOnSelectedRows)
{
    range->setTimes(sec(1.0), sec(3.0));
    range->setRowsNotify(1, 2);
    URect rect;
    ASSERT_TRUE(range->getRect(rect));
    const int32_t midY = (rect.top + rect.bottom) / 2;
    struct Case {
        UPoint where;
        UCursor::Standard cursor;
    };
    tool->setFlag(PRangeSelectTool::kDragMode, true);
    const std::vector<Case> cases = {
        {UPoint(rect.right + 2, midY), UCursor::kSizeWE},
        {UPoint(rect.right + 3, midY), UCursor::kIBeam},
        {UPoint(rect.left - 2, midY), UCursor::kSizeWE},
        {UPoint((rect.left + rect.right) / 2, rect.top - 2), UCursor::kSizeNS},
        {UPoint((rect.left + rect.right) / 2, midY), UCursor::kMove},
        {at(2.0, 3), UCursor::kIBeam},
    };
    for (const Case& c : cases) {
        tool->activate(c.where);
        EXPECT_EQ(tool->getCursor(c.where), UCursor::get(c.cursor)) << c.where.x << "," << c.where.y;
    }
}

TEST_F(RangeToolAreaTest, CtrlShiftSpansAllRowsAndTheStoredRangeSwapsOnTheSecondToggle)
{
    drag(at(1.0, 1), {at(2.0, 1)}, kCtrl | kShift);
    EXPECT_TRUE(range->getRangeFlags() & PRangeSelection::kAllRows);
    EXPECT_EQ(describe(*range, 0), "1-2");

    ASSERT_TRUE(tool->toggleStoredSelection());
    EXPECT_EQ(describe(*range, 0), "1-2") << "the first toggle only stores";
    drag(at(5.0, 0), {at(7.0, 0)});
    EXPECT_EQ(describe(*range, 0), "5-7");
    ASSERT_TRUE(tool->toggleStoredSelection());
    EXPECT_EQ(describe(*range, 0), "1-2");
    EXPECT_EQ(describe(*tool->getStoredSelection(), 0), "5-7");
}

// The test editor's note view has no rows: the range is a stretch of time only.
TEST(RangeToolEditorTest, DrawsAndMovesARangeWithoutRowsEachChangeOneUndoStep)
{
    rectedit::HeldInput input;
    UController ui;
    input.controller = &ui;
    ui.setMessageSource(&input);
    {
        TestTimeEditor editor;
        auto tool = fAdopt(new PRangeSelectTool);
        editor.view->setTool(tool.get());
        auto* range = new PRangeSelection(editor.view, nullptr);
        editor.view->setSelection(range); // the view's from here on
        ASSERT_NE(range, nullptr);
        auto x = [&](double s) {
            int32_t out = 0;
            editor.view->timeToX(sec(s), out);
            return out;
        };
        const int32_t depth = editor.root->getActionProcessor()->getUndoStack().getCount();
        rectedit::gesture(ui, input.modifiers, editor.view, UPoint(x(2.0), 50), {UPoint(x(1.0), 60)});
        EXPECT_EQ(describe(*range, 0), "1-2") << "drawn leftwards";
        tool->activate(UPoint(x(1.0), 55));
        rectedit::gesture(ui, input.modifiers, editor.view, UPoint(x(1.0), 55), {UPoint(x(0.5), 55)});
        EXPECT_EQ(describe(*range, 0), "0.5-2");
        EXPECT_EQ(editor.root->getActionProcessor()->getUndoStack().getCount(), depth + 2);
    }
    ui.setMessageSource(nullptr);
}

} // namespace
