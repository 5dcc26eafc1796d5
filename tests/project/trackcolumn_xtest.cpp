// The track column on a real X server (Xvfb): control areas of a project with several tracks, a
// folder inside a folder and a shown automation track, beside their rows; then the folder closed
// and the tracks zoomed to fill the view. Written as PNG screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uscrollview.h"
#include "platform/draw/drawsurface.h"
#include "project/ptrackcontrollist.h"
#include "project/ptrackcontrolmemory.h"
#include "support/x11frametest.h"
#include "timeedit/mtimeview.h"
#include "timeedit/ptimescale.h"
#include "timeedit/ptrackcontrols.h"
#include "timeedit/ptrackview.h"
#include "timeedit/tracklistfixture.h"

namespace {

class TrackColumnOnX11 : public xtest::X11ShownFrameTest {
protected:
    TrackColumnOnX11() : X11ShownFrameTest("Track Column X11 Tests", "OxbeamXTrackColumn") {}
    bool shoot(const char* name)
    {
        system->presentAll();
        auto shot = system->readPixels(frame.getFrameWindow());
        const auto png = xtest::outputFolder() / name;
        return shot && shot->writePng(png.c_str()) && std::filesystem::file_size(png) > 100u;
    }
};

// The event area's stand-in: a time view that draws the background and grid behind its rows, then
// the rows.
class RowArea : public MTimeView {
public:
    using MTimeView::MTimeView;
    bool draw(const URect& update) override
    {
        MTimeView::draw(update);
        return UView::draw(update);
    }
};

// Rows of the event area, laid out from the track list as the event area will.
void placeRows(UView& area, PTrackList& list, std::vector<PTrackView*>& rows, PTimeScale* scale)
{
    for (PTrackView* row : rows) {
        area.removeView(row);
        row->release(); // the area's reference, handed back
    }
    rows.clear();
    for (int32_t i = 0; i < list.count(); ++i) {
        PTrackListEntry* entry = list.entryAt(i);
        auto* row = new PTrackView(entry->getTrack(), nullptr);
        row->setTimeScale(scale);
        row->setTrackEntry(entry);
        entry->addView(row);
        const int32_t top = list.getEntryTop(i);
        row->setSize(URect(0, top, area.getWidth(), top + entry->getHeight()), false);
        area.addView(row); // the area takes the reference
        rows.push_back(row);
    }
    area.invalidate();
}

TEST_F(TrackColumnOnX11, ControlAreasBesideTheirRows)
{
    PTrackView::setSeparatorsEnabled(true);
    PTimeView::setGridVisible(true);
    {
        TrackListProject project;
        project.addTrack("Vocals");
        MFolderTrack* drums = project.addFolder("Drums");
        project.addTrack("Kick", drums->getNode());
        auto* perc = new MFolderTrack(project.root.get(), "Perc");
        TrackListProject::append(drums->getNode(), perc);
        project.addTrack("Shaker", perc->getNode());
        MTrackEvent* bass = project.addTrack("Bass");
        MTrackEvent* lead = project.addTrack("Lead");
        project.addAutomation(lead, "Volume", true);
        lead->getAutomationNode()->setExpanded(true);
        project.addTrack("Pads");
        PTrackList& list = project.list();
        list.rebuild();
        ASSERT_EQ(project.rows(), "Vocals Drums Kick Perc Shaker Bass Lead Volume Pads");
        list.findEntry(bass)->setHeight(53);
        list.findEntry(lead)->setHeight(70);

        auto* window = new UDocWindow(URect(20, 20, 620, 420), 0x1 | 0x4 | 0x8, "Tracks");
        auto* column = new PTrackControlList(URect(160, 360), &list);
        column->setScale(list.getScale());
        auto* columnScroller = new UScrollView(URect(0, 24, 160, 384), 0, column, 0);
        window->addView(columnScroller);
        window->addView(new PTrackControlMemory(URect(140, 4, 156, 20), &list));
        FRef<PTimeScale> scale = fAdopt(new PTimeScale);
        auto* area = new RowArea(URect(164, 24, 600, 384), nullptr);
        area->setTimeScale(scale.get());
        window->addView(area);
        std::vector<PTrackView*> rows;
        list.findEntry(bass)->setSelected(true);
        FDependencies::flushDeferred();
        placeRows(*area, list, rows, scale.get());
        window->show();
        run(300);
        EXPECT_EQ(column->getViewCount(), 9);
        EXPECT_EQ(area->getViewCount(), 9);
        EXPECT_EQ(column->findControls(list.findEntry(bass))->getSize().getHeight(), 53);
        EXPECT_TRUE(shoot("trackcolumn-rows.png"));

        // The folder closed, then every track zoomed to fill the column's view.
        drums->setExpanded(false);
        list.rebuild();
        FDependencies::flushDeferred();
        auto* action = new GAction("Zoom", "Zoom Tracks Full");
        action->setObject("View", column, false);
        FMessage zoom(FMessageId::kActionExecute);
        zoom.setObject("Action", action, true);
        EXPECT_EQ(list.handleMessage(zoom), 1);
        FDependencies::flushDeferred();
        placeRows(*area, list, rows, scale.get());
        run(300);
        EXPECT_EQ(column->getViewCount(), 6);
        EXPECT_TRUE(shoot("trackcolumn-folder-closed-zoomed.png"));

        window->close();
        run(50);
    }
    PTimeView::setGridVisible(false);
    PTrackView::setSeparatorsEnabled(false);
}

} // namespace
