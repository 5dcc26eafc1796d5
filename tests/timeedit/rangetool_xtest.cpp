// The event area on a real X server (Xvfb) with the range tool: a range drawn by a scripted drag over
// several track rows with parts, and a range's content dragged (moved, or with Alt copied). Written
// as PNG screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/meditcontext.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/rectedit.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uscrollview.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselecttool.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

// A plain part that a range's transfer can copy.
class DraggedPart : public MEvent {
    OX_CLASS(DraggedPart, MEvent)
public:
    DraggedPart(double start = 0.0, double length = 0.0) : start_(start), length_(length) {}
    DraggedPart(const DraggedPart& other) = default;
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }

private:
    double start_;
    double length_;
};
OX_REGISTER_CLASS(DraggedPart, 0)

namespace {

class RangeToolOnX11 : public xtest::X11ShownFrameTest {
protected:
    RangeToolOnX11() : X11ShownFrameTest("Range Tool X11 Tests", "OxbeamXRangeTool") {}
};

TEST_F(RangeToolOnX11, ARangeDrawnOverSeveralRows)
{
    PTrackView::setSeparatorsEnabled(true);
    PTimeView::setGridVisible(true);
    {
        TrackListProject project;
        MTrackEvent* tracks[5] = {project.addTrack("Vocals"), project.addTrack("Guitar"), project.addTrack("Bass"),
                                  project.addTrack("Keys"), project.addTrack("Pads")};
        for (int32_t i = 0; i < 5; ++i)
            TrackListProject::addPart(tracks[i], 1.0 + i, 6.0);
        PTrackList& list = project.list();
        list.rebuild();
        FDependencies::flushDeferred();

        auto* window = new UDocWindow(URect(20, 20, 520, 380), 0x1 | 0x4 | 0x8, "Project");
        FRef<PTimeScale> scale = fAdopt(new PTimeScale);
        auto context = fAdopt<MContext>(new MEditContext(project.root.get()));
        auto* area = new PTrackViewList(&list, context.get());
        area->setSize(URect(0, 0, 480, 340), false);
        area->setTimeScale(scale.get());
        for (int32_t i = 0; i < area->countRows(); ++i) {
            PTrackView* row = area->getRowAt(i);
            row->setSize(URect(0, row->getSize().top, 480, row->getSize().bottom), false);
            row->setEventImage(new MEventImage(row));
        }
        window->addView(new UScrollView(URect(10, 10, 490, 350), 0, area, 0));
        auto tool = fAdopt(new PRangeSelectTool);
        area->setTool(tool.get());
        window->show();
        run(200);

        // From 2 s in the second row to 5 s in the fourth.
        auto at = [&](double seconds, int32_t row) {
            int32_t x = 0;
            area->timeToX(TTime(TTimeDomain::seconds(), seconds), x);
            const URect r = area->getRowAt(row)->getSize();
            return UPoint(x, (r.top + r.bottom) / 2);
        };
        {
            // The pointer scripted through the controller, the window layer's queue put back after.
            rectedit::HeldInput input;
            input.controller = &controller;
            controller.setMessageSource(&input);
            rectedit::gesture(controller, input.modifiers, area, at(2.0, 1), {at(3.5, 2), at(5.0, 3)});
            controller.setMessageSource(queue.get());
        }
        FDependencies::flushDeferred();
        auto* range = fCast<PRangeSelection>(area->getSelection());
        ASSERT_NE(range, nullptr);
        EXPECT_NEAR(range->getStart().getSeconds(), 2.0, 0.05);
        EXPECT_NEAR(range->getEnd().getSeconds(), 5.0, 0.05);
        EXPECT_EQ(range->firstRow(), 1);
        EXPECT_EQ(range->lastRow(), 3);
        run(200);
        EXPECT_TRUE(shoot("rangetool-rows.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        window->close();
        run(50);
    }
    PTimeView::setGridVisible(false);
    PTrackView::setSeparatorsEnabled(false);
}

// Each track's events as start-end, the tracks split by " | ".
std::string layout(TrackListProject& project)
{
    std::ostringstream out;
    for (int32_t i = 0; i < project.list().count(); ++i) {
        MTrackEvent* track = project.list().getTrackAt(i);
        out << (i ? " | " : "") << track->getName() << ":";
        FRef<MAccessor> accessor = fAdopt(track->getNode()->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor->getNext())
            out << " " << event->getStart() << "-" << event->getStart() + event->getLength();
    }
    return out.str();
}

// A press inside the range drags its content: a move, or with Alt a copy, each one undo step.
TEST_F(RangeToolOnX11, ARangesContentIsDraggedAndWithAltCopied)
{
    struct Case {
        int32_t keys;
        const char* expected;
        const char* picture;
    };
    const Case cases[] = {
        {0, "A: 1-2 3-5 6-7 | B: 1-2 3-5 6-7 | C: 1-5", "rangetool-content-moved.png"},
        {2, "A: 1-5 6-7 | B: 1-5 6-7 | C: 1-5", "rangetool-content-copied.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        TrackListProject project;
        project.root->setLength(100.0);
        for (const char* name : {"A", "B", "C"}) {
            MTrackEvent* track = project.addTrack(name);
            TrackListProject::append(track->getNode(), new DraggedPart(1.0, 4.0));
        }
        PTrackList& list = project.list();
        list.rebuild();
        FDependencies::flushDeferred();

        auto* window = new UDocWindow(URect(20, 20, 520, 380), 0x1 | 0x4 | 0x8, "Project");
        // 50 pixels a second: whole seconds fall on whole pixels.
        FRef<PTimeScale> scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 50.0, 1.0));
        auto context = fAdopt<MContext>(new MEditContext(project.root.get()));
        auto* area = new PTrackViewList(&list, context.get());
        area->setSize(URect(0, 0, 480, 340), false);
        area->setTimeScale(scale.get());
        for (int32_t i = 0; i < area->countRows(); ++i) {
            PTrackView* row = area->getRowAt(i);
            row->setSize(URect(0, row->getSize().top, 480, row->getSize().bottom), false);
            row->setEventImage(new MEventImage(row));
        }
        window->addView(new UScrollView(URect(10, 10, 490, 350), 0, area, 0));
        auto tool = fAdopt(new PRangeSelectTool);
        area->setTool(tool.get());
        window->show();
        run(200);

        auto at = [&](double seconds, int32_t row) {
            int32_t x = 0;
            area->timeToX(TTime(TTimeDomain::seconds(), seconds), x);
            const URect r = area->getRowAt(row)->getSize();
            return UPoint(x, (r.top + r.bottom) / 2);
        };
        auto* range = fCast<PRangeSelection>(area->getSelection());
        ASSERT_NE(range, nullptr);
        int32_t steps = 0;
        {
            rectedit::HeldInput input;
            input.controller = &controller;
            controller.setMessageSource(&input);
            // The range from 2 s to 3 s over the first two rows, then its content dragged by 4 s.
            rectedit::gesture(controller, input.modifiers, area, at(2.0, 0), {at(3.0, 1)});
            FDependencies::flushDeferred();
            EXPECT_EQ(range->firstRow(), 0);
            EXPECT_EQ(range->lastRow(), 1);
            EXPECT_NEAR(range->getStart().getSeconds(), 2.0, 1e-9);
            EXPECT_NEAR(range->getEnd().getSeconds(), 3.0, 1e-9);
            steps = project.root->getActionProcessor()->getUndoStack().getCount();
            area->getTool()->mouseMoved(at(2.5, 0), true);
            rectedit::gesture(controller, input.modifiers, area, at(2.5, 0), {at(4.5, 0), at(6.5, 0)}, c.keys);
            controller.setMessageSource(queue.get());
        }
        FDependencies::flushDeferred();
        EXPECT_EQ(layout(project), c.expected);
        EXPECT_EQ(project.root->getActionProcessor()->getUndoStack().getCount(), steps + 1);
        EXPECT_NEAR(range->getStart().getSeconds(), 6.0, 1e-9) << "the range goes with its content";
        run(200);
        EXPECT_TRUE(shoot(c.picture));
        project.root->getActionProcessor()->undo();
        FDependencies::flushDeferred();
        EXPECT_EQ(layout(project), "A: 1-5 | B: 1-5 | C: 1-5");

        window->close();
        run(50);
    }
}

} // namespace
