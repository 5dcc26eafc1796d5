// The event area on a real X server (Xvfb): a project with several tracks, a folder and parts, some
// of them selected, beside the track column. Written as a PNG screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/meditcontext.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uscrollview.h"
#include "platform/draw/drawsurface.h"
#include "project/ptrackcontrollist.h"
#include "support/x11frametest.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

class EventAreaOnX11 : public xtest::X11ShownFrameTest {
protected:
    EventAreaOnX11() : X11ShownFrameTest("Event Area X11 Tests", "OxbeamXEventArea") {}
};

TEST_F(EventAreaOnX11, RowsWithPartsAndASelection)
{
    PTrackView::setSeparatorsEnabled(true);
    PTimeView::setGridVisible(true);
    {
        TrackListProject project;
        MTrackEvent* vocals = project.addTrack("Vocals");
        MFolderTrack* drums = project.addFolder("Drums");
        MTrackEvent* kick = project.addTrack("Kick", drums->getNode());
        MTrackEvent* snare = project.addTrack("Snare", drums->getNode());
        MTrackEvent* bass = project.addTrack("Bass");
        MTrackEvent* pads = project.addTrack("Pads");
        TrackListProject::addPart(vocals, 2.0, 6.0);
        MEvent* verse = TrackListProject::addPart(vocals, 10.0, 5.0);
        TrackListProject::addPart(kick, 0.0, 8.0);
        MEvent* fill = TrackListProject::addPart(snare, 6.0, 3.0);
        TrackListProject::addPart(bass, 1.0, 12.0);
        MEvent* pad = TrackListProject::addPart(pads, 4.0, 8.0);
        PTrackList& list = project.list();
        list.rebuild();
        ASSERT_EQ(project.rows(), "Vocals Drums Kick Snare Bass Pads");
        list.findEntry(bass)->setHeight(53);
        list.findEntry(vocals)->setSelected(true);
        FDependencies::flushDeferred();

        auto* window = new UDocWindow(URect(20, 20, 620, 420), 0x1 | 0x4 | 0x8, "Project");
        auto* column = new PTrackControlList(URect(160, 360), &list);
        column->setScale(list.getScale());
        window->addView(new UScrollView(URect(0, 24, 160, 384), 0, column, 0));
        FRef<PTimeScale> scale = fAdopt(new PTimeScale);
        auto context = fAdopt<MContext>(new MEditContext(project.root.get()));
        auto* area = new PTrackViewList(&list, context.get());
        area->setSize(URect(0, 0, 436, 360), false);
        area->setTimeScale(scale.get());
        for (int32_t i = 0; i < area->countRows(); ++i) {
            PTrackView* row = area->getRowAt(i);
            row->setSize(URect(0, row->getSize().top, 436, row->getSize().bottom), false);
            row->setEventImage(new MEventImage(row));
        }
        window->addView(new UScrollView(URect(164, 24, 600, 384), 0, area, 0));
        GSelection* selection = area->getSelection();
        selection->add(verse);
        selection->add(fill);
        selection->add(pad);
        window->show();
        run(300);
        EXPECT_EQ(area->countRows(), 6);
        EXPECT_EQ(selection->getCount(), 3);
        URect bounds;
        EXPECT_TRUE(area->getSelectionRect(selection, bounds));
        EXPECT_TRUE(shoot("eventarea-selected.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        window->close();
        run(50);
    }
    PTimeView::setGridVisible(false);
    PTrackView::setSeparatorsEnabled(false);
}

} // namespace
