// The stroke tool in a small drum viewer (rows of 10 pixels from note 36, a grid of a quarter second
// at 100 pixels per second): inserting and deleting along a row, each stroke one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/rectedit.h"
#include "midi/ui/pdrumviewer.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/timeviewfixture.h"
#include "tools/pstroketool.h"

namespace {

constexpr double kGrid = 0.25;
constexpr int32_t kRow = 10;
constexpr int32_t kFirstNote = 36;

class TestDrumViewer : public PDrumViewer {
public:
    using PDrumViewer::PDrumViewer;
    bool snap = true;
    int32_t previews = 0;

    bool isSnapOn() const override { return snap; }
    bool canPreview() override { return true; }
    void previewNote(int32_t, MEvent* note) override { previews += note ? 1 : 0; }
    MEvent* createNote(double time, int32_t pitch) override { return new TestNote(time, 0.1, pitch); }
    double getGridTimeAt(const UPoint& where) override { return std::round(where.x / 100.0 / kGrid) * kGrid; }
    bool getGridTimes(int32_t x1, int32_t x2, int32_t, std::vector<double>& out) override
    {
        out.clear();
        for (double t = std::ceil(x1 / 100.0 / kGrid) * kGrid; t <= x2 / 100.0 + 1e-9; t += kGrid)
            out.push_back(t);
        return !out.empty();
    }
    int32_t getNoteAtY(int32_t y) override { return y < 0 ? -1 : kFirstNote + y / kRow; }
    bool getEventRect(MEvent* event, MContext*, URect& out) override
    {
        const int32_t x = int32_t(std::lround(event->getStart() * 100.0));
        const int32_t top = (event->getVerticalValue() - kFirstNote) * kRow;
        out = URect(x, top, x + 10, top + kRow);
        return true;
    }
};

class StrokeToolTest : public ::testing::Test {
protected:
    StrokeToolTest()
    {
        input.controller = &ui;
        ui.setMessageSource(&input);
        viewer->setTimeScale(scale.get());
        viewer->setTool(tool.get());
    }
    ~StrokeToolTest() override
    {
        viewer->release();
        ui.setMessageSource(nullptr);
    }
    void stroke(double from, double to, int32_t pitch)
    {
        const int32_t y = (pitch - kFirstNote) * kRow + 5;
        const int32_t x1 = int32_t(std::lround(from * 100.0)) + 1;
        const int32_t x2 = int32_t(std::lround(to * 100.0));
        rectedit::gesture(ui, input.modifiers, viewer, UPoint(x1, y), {UPoint((x1 + x2) / 2, y), UPoint(x2, y)});
    }
    // "start@pitch" of every note, in order.
    std::set<std::string> notes() const
    {
        std::set<std::string> out;
        for (int32_t i = 0; i < node->countEvents(); ++i) {
            MEvent* e = node->getEventAt(i);
            char text[32];
            std::snprintf(text, sizeof text, "%g@%d", e->getStart(), e->getVerticalValue());
            out.insert(text);
        }
        return out;
    }
    int32_t undoDepth() const { return root->getActionProcessor()->getUndoStack().getCount(); }

    rectedit::HeldInput input;
    UController ui;
    FRef<MRoot> root = fAdopt(new MRoot);
    FRef<MListNode> node = fAdopt(new MListNode("Drums"));
    FRef<MContext> context = fAdopt(new MContext(root.get(), node.get()));
    FRef<PTimeScale> scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0));
    TestDrumViewer* viewer = new TestDrumViewer(URect(0, 0, 800, 400), context.get(), nullptr);
    FRef<PStrokeTool> tool = fAdopt(new PStrokeTool);
};

TEST_F(StrokeToolTest, AStrokeFromAnEmptyPlaceInsertsAlongItsRowSkippingTakenPlacesAsOneStep)
{
    node->insertEvent(new TestNote(1.5, 0.1, 37));
    node->insertEvent(new TestNote(1.25, 0.1, 38)); // another row: no hindrance
    stroke(1.0, 2.0, 37);
    EXPECT_EQ(notes(), (std::set<std::string>{"1@37", "1.25@37", "1.5@37", "1.75@37", "2@37", "1.25@38"}));
    EXPECT_EQ(undoDepth(), 1);
    EXPECT_GT(viewer->previews, 0);
    // The newest note is the one selected.
    ASSERT_EQ(viewer->getSelection()->getCount(), 1);
    EXPECT_DOUBLE_EQ(static_cast<MEvent*>(viewer->getSelection()->at(0))->getStart(), 2.0);
    root->getActionProcessor()->undo();
    EXPECT_EQ(notes(), (std::set<std::string>{"1.5@37", "1.25@38"}));
}

TEST_F(StrokeToolTest, AStrokeFromANoteDeletesAlongItsRowAndNeverInserts)
{
    for (double t : {1.0, 1.5, 2.25})
        node->insertEvent(new TestNote(t, 0.1, 37));
    node->insertEvent(new TestNote(1.25, 0.1, 38));
    stroke(1.0, 2.0, 37);
    EXPECT_EQ(notes(), (std::set<std::string>{"2.25@37", "1.25@38"}));
    EXPECT_EQ(undoDepth(), 1);
    root->getActionProcessor()->undo();
    EXPECT_EQ(notes().size(), 4u);
}

TEST_F(StrokeToolTest, WithoutSnapOnlyThePressCountsAndOtherViewersGetNoStroke)
{
    viewer->snap = false;
    stroke(1.1, 2.0, 40);
    EXPECT_EQ(notes(), (std::set<std::string>{"1.11@40"}));
    EXPECT_EQ(undoDepth(), 1);
    EXPECT_EQ(tool->createManipulator(nullptr, UPoint()), nullptr);
}

} // namespace
