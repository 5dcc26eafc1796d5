// The event area on a real X server (Xvfb) with the range tool: a range drawn by a scripted drag over
// several track rows with parts. Written as a PNG screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/meditcontext.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/graphed/edit/rectedit.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/meventimage.h"
#include "timeedit/prangeselecttool.h"
#include "timeedit/ptimerange.h"
#include "timeedit/ptimescale.h"
#include "timeedit/ptrackview.h"
#include "timeedit/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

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

        window->close();
        run(50);
    }
    PTimeView::setGridVisible(false);
    PTrackView::setSeparatorsEnabled(false);
}

} // namespace
