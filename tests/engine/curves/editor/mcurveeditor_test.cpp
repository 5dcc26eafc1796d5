// The curve editor under a scripted mouse: grabbing by horizontal distance, dragging, inserting,
// deleting by dragging far out, the pinned end points, and undo of each press.
#include <gtest/gtest.h>

#include "curveviewtestsupport.h"
#include "engine/curves/editor/mcurveeditor.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

// A 100 × 50 editor over a source whose units are those pixels (y upward), unless told otherwise.
struct CurveEditorTest : ::testing::Test {
    UController controller;
    ScriptedMouse mouse{controller};
    Canvas canvas{140, 80};
    FRef<MLinearInterpolator> source;
    FRef<GActionProcessor> processor = FRef<GActionProcessor>::adopt(new GActionProcessor);
    MCurveEditor* editor = nullptr;

    void open(const CurvePoints& points, double xMax = 100, double yMax = 50)
    {
        source = fAdopt(makeLinear(xMax, yMax, points));
        editor = new MCurveEditor(URect(0, 0, 100, 50), source.get(), 7, 0);
        canvas.root->addView(editor);
        editor->setActionProcessor(processor.get());
    }
};

TEST_F(CurveEditorTest, APressInsertsAModelPointAndItsPixelPoint)
{
    open({{0, 0}, {1000, 1}}, 1000, 1);
    editor->setCurveFlags(editor->getCurveFlags() | MCurveView::kInsertAway);
    mouse.drag(editor, {UPoint(25, 10)});
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {250, 0.8}, {1000, 1}}));
    EXPECT_EQ(pointsOf(*editor->getCurve()), (CurvePoints{{0, 0}, {25, 40}, {100, 50}}));

    processor->undo();
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {1000, 1}}));
    EXPECT_EQ(editor->getCurve()->getPointCount(), 2); // the view followed
    processor->redo();
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {250, 0.8}, {1000, 1}}));
}

TEST_F(CurveEditorTest, GrabbingCountsOnlyTheHorizontalDistance)
{
    struct Case {
        UPoint press;
        bool insertAway;
        CurvePoints expected;
    };
    const Case cases[] = {
        {UPoint(66, 25), true, {{0, 0}, {50, 25}, {66, 25}, {100, 50}}}, // 16 pixels off: insert
        {UPoint(66, 25), false, {{0, 0}, {66, 25}, {100, 50}}},          // grabbed anyway
        {UPoint(65, 25), true, {{0, 0}, {65, 25}, {100, 50}}},           // 15 pixels: grabbed
        {UPoint(50, 45), true, {{0, 0}, {50, 5}, {100, 50}}},            // far below, same x
    };
    for (const Case& c : cases) {
        open({{0, 0}, {50, 25}, {100, 50}});
        if (c.insertAway)
            editor->setCurveFlags(editor->getCurveFlags() | MCurveView::kInsertAway);
        mouse.drag(editor, {c.press});
        EXPECT_EQ(pointsOf(*source), c.expected) << c.press.x << "," << c.press.y << " " << c.insertAway;
        canvas.root->removeView(editor);
        editor->release();
    }
}

TEST_F(CurveEditorTest, ADragIsOneUndoStep)
{
    open({{0, 0}, {50, 25}, {100, 50}});
    mouse.drag(editor, {UPoint(50, 25), UPoint(60, 30), UPoint(70, 10), UPoint(110, 10)});
    // The pointer past the right edge (but short of the deletion margin) is kept one pixel inside.
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {99, 40}, {100, 50}}));
    EXPECT_EQ(pointsOf(*editor->getCurve()), (CurvePoints{{0, 0}, {99, 40}, {100, 50}}));
    EXPECT_EQ(processor->getUndoStack().getCount(), 1);

    processor->undo();
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {50, 25}, {100, 50}}));
    EXPECT_EQ(pointsOf(*editor->getCurve()), (CurvePoints{{0, 0}, {50, 25}, {100, 50}}));

    // A press that changes nothing leaves no step behind.
    processor->clear();
    mouse.drag(editor, {UPoint(50, 25)});
    EXPECT_EQ(processor->getUndoStack().getCount(), 0);
}

TEST_F(CurveEditorTest, AMoveOntoAnotherPointsXIsRefusedAndTheDragGoesOn)
{
    open({{0, 0}, {50, 25}, {60, 30}, {100, 50}});
    editor->setCurveFlags(editor->getCurveFlags() | MCurveView::kInsertAway);
    mouse.drag(editor, {UPoint(50, 25), UPoint(60, 10)});
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {50, 25}, {60, 30}, {100, 50}}));
    mouse.drag(editor, {UPoint(50, 25), UPoint(60, 10), UPoint(55, 10)});
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {55, 40}, {60, 30}, {100, 50}}));
    EXPECT_EQ(pointsOf(*editor->getCurve()), pointsOf(*source));
}

TEST_F(CurveEditorTest, DraggingFarOutDeletesThenComingBackInsertsOrGrabs)
{
    const CurvePoints start{{0, 0}, {30, 10}, {60, 20}, {100, 50}};
    open(start);
    editor->setCurveFlags(editor->getCurveFlags() | MCurveView::kInsertAway);
    // (30, 68) is just outside the bounds grown by 18 pixels; (80, 25) is 20 pixels from the 60 point.
    mouse.drag(editor, {UPoint(30, 40), UPoint(30, 60), UPoint(30, 68), UPoint(80, 25)});
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {60, 20}, {80, 25}, {100, 50}}));
    EXPECT_EQ(pointsOf(*editor->getCurve()), (CurvePoints{{0, 0}, {60, 20}, {80, 25}, {100, 50}}));
    processor->undo();
    EXPECT_EQ(pointsOf(*source), start);

    // Without insertion, coming back grabs the nearest point.
    editor->setCurveFlags(MCurveView::kShowHandles);
    mouse.drag(editor, {UPoint(30, 40), UPoint(30, 68), UPoint(80, 25)});
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {80, 25}, {100, 50}}));

    // At the minimum count the point is only clamped to the edge.
    editor->setMinPointCount(3);
    mouse.drag(editor, {UPoint(80, 25), UPoint(80, 100)});
    EXPECT_EQ(pointsOf(*source), (CurvePoints{{0, 0}, {80, 0}, {100, 50}}));
}

TEST_F(CurveEditorTest, EndPointsKeepTheirX)
{
    struct Case {
        int16_t mode;
        CurvePoints expected;
    };
    const Case cases[] = {
        {2, {{0, 30}, {50, 25}, {100, 50}}}, // y follows the pointer
        {1, {{0, 0}, {50, 25}, {100, 50}}},  // pinned at (xMin, yMin)
    };
    for (const Case& c : cases) {
        open({{0, 0}, {50, 25}, {100, 50}});
        editor->setEndPointMode(c.mode);
        EXPECT_TRUE(editor->getCurveFlags() & MCurveView::kShowEndPoints);
        mouse.drag(editor, {UPoint(2, 45), UPoint(30, 20)});
        EXPECT_EQ(pointsOf(*source), c.expected) << c.mode;
        canvas.root->removeView(editor);
        editor->release();
    }
}

TEST_F(CurveEditorTest, AnEditorThatGoesTakesItsUndoStepsWithIt)
{
    open({{0, 0}, {50, 25}, {100, 50}});
    mouse.drag(editor, {UPoint(50, 25), UPoint(40, 25)});
    ASSERT_EQ(processor->getUndoStack().getCount(), 1);
    canvas.root->removeView(editor);
    editor->release();
    EXPECT_EQ(processor->getUndoStack().getCount(), 0);
}

} // namespace
