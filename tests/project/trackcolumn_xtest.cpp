// The track column on a real X server (Xvfb): control areas of a project with several tracks, a
// folder inside a folder and a shown automation track, beside their rows; then the folder closed
// and the tracks zoomed to fill the view; a track dragged to another place (shot mid-drag); and the
// arrange overview above the rows, before and after its box is dragged. Written as PNG screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/scriptedloop.h"
#include "platform/draw/drawsurface.h"
#include "project/parrangeoverview.h"
#include "project/ptrackcontrollist.h"
#include "project/ptrackcontrolmemory.h"
#include "support/x11frametest.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/timeviewfixture.h"
#include "timeedit/tracklistfixture.h"

namespace {

class TrackColumnOnX11 : public xtest::X11ShownFrameTest {
protected:
    TrackColumnOnX11() : X11ShownFrameTest("Track Column X11 Tests", "OxbeamXTrackColumn") {}
};

// The event area's stand-in: a time view that draws the background and grid behind its rows, then
// the rows.
class TrackColumnRowArea : public MTimeView {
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
        auto* area = new TrackColumnRowArea(URect(164, 24, 600, 384), nullptr);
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
        EXPECT_TRUE(showsDrawing(*column, 3)) << "the rows' controls";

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

// A scripted drag that takes a screenshot at one of its frames.
struct ShootingLoop : ScriptedLoop {
    size_t shootAt = 0;
    std::function<void()> shot;
    bool flushPaintAndTimers() override
    {
        if (at == shootAt && shot)
            shot();
        return ScriptedLoop::flushPaintAndTimers();
    }
};

// A project of five tracks with parts, its column and rows in a window.
struct DragProject : TrackListProject {
    MPartEvent* addPart(MTrackEvent* track, double start, double length, unsigned rgb = 0)
    {
        auto* part = new MPartEvent;
        part->setStart(start);
        part->setLength(length);
        auto* node = new MPartNode("part");
        part->setNode(node);
        node->release();
        if (rgb)
            (void)part->getAttributes().setInt64(MEventImage::kColorId, int64_t(rgb));
        append(track->getNode(), part); // the node keeps the reference
        return part;
    }
};

TEST_F(TrackColumnOnX11, TrackDraggedToAnotherPlaceAndTheArrangeOverview)
{
    PTrackView::setSeparatorsEnabled(true);
    {
        DragProject project;
        MTrackEvent* vocals = project.addTrack("Vocals");
        MTrackEvent* drums = project.addTrack("Drums");
        MTrackEvent* bass = project.addTrack("Bass");
        MTrackEvent* keys = project.addTrack("Keys");
        MTrackEvent* pads = project.addTrack("Pads");
        project.addPart(vocals, 2.0, 3.0, UColor(0xe000, 0x4000, 0x4000).getRGB());
        project.addPart(vocals, 6.0, 2.5, UColor(0xe000, 0x4000, 0x4000).getRGB());
        project.addPart(drums, 0.0, 10.0, UColor(0x4000, 0x9000, 0xe000).getRGB());
        project.addPart(bass, 1.0, 4.0);
        project.addPart(bass, 5.5, 4.0);
        project.addPart(keys, 3.0, 5.0, UColor(0x5000, 0xc000, 0x5000).getRGB());
        project.addPart(pads, 0.0, 4.0, UColor(0xc000, 0xa000, 0x3000).getRGB());
        PTrackList& list = project.list();
        list.rebuild();
        FDependencies::flushDeferred();

        TestTimeEditor editor(436);
        editor.controller->zoomToRange(TTime(TTimeDomain::seconds(), 2.0), TTime(TTimeDomain::seconds(), 5.0), false,
                                       false);
        auto* window = new UDocWindow(URect(20, 20, 620, 420), 0x1 | 0x4 | 0x8, "Tracks");
        auto* column = new PTrackControlList(URect(160, 320), &list);
        column->setScale(list.getScale());
        window->addView(new UScrollView(URect(0, 64, 160, 384), 0, column, 0));
        FRef<PTimeScale> scale = fAdopt(new PTimeScale);
        scale->setZoom(10.0 / 436.0);
        auto* area = new TrackColumnRowArea(URect(164, 64, 600, 384), nullptr);
        area->setTimeScale(scale.get());
        window->addView(area);
        std::vector<PTrackView*> rows;
        placeRows(*area, list, rows, scale.get());
        // Each row shows its track's parts.
        std::vector<FRef<MContext>> contexts;
        for (PTrackView* row : rows) {
            contexts.push_back(fAdopt(new MContext(project.root.get(), row->getTrack()->getNode())));
            row->addContext(contexts.back().get());
        }
        auto* overview = new PArrangeOverview(URect(164, 4, 600, 60), &list, editor.controller.get());
        overview->setTimeScale(fAdopt(new PTimeScale).get());
        overview->updateVisibleRange();
        window->addView(overview);
        list.deselectAll();
        list.findEntry(keys)->setSelected(true);
        window->show();
        run(300);
        ASSERT_NE(overview->getImage(), nullptr);
        EXPECT_TRUE(shoot("arrange-overview.png"));

        // Keys (row 3, 108 to 144) dragged up over Drums' row: the insertion line stands at its top.
        ShootingLoop loop;
        const auto screen = [&](int32_t y) {
            UPoint p(60, y);
            return column->localToScreen(p);
        };
        for (int32_t y : {120, 90, 60, 45, 45, 45}) {
            const UPoint p = screen(y);
            loop.hold(p.x, p.y);
        }
        loop.release(screen(45).x, screen(45).y);
        loop.shootAt = 5;
        bool shotMidDrag = false;
        loop.shot = [&] { shotMidDrag = shoot("trackcolumn-reorder-drag.png"); };
        column->dragTracks(UPoint(60, 120), column->findControls(list.findEntry(keys)));
        FDependencies::flushDeferred();
        EXPECT_TRUE(shotMidDrag);
        EXPECT_EQ(project.rows(), "Vocals Keys Drums Bass Pads");
        placeRows(*area, list, rows, scale.get());
        contexts.clear();
        for (PTrackView* row : rows) {
            contexts.push_back(fAdopt(new MContext(project.root.get(), row->getTrack()->getNode())));
            row->addContext(contexts.back().get());
        }
        overview->renderTracks(); // the rows' views are new
        overview->invalidate();
        run(200);

        // The overview's box dragged right by 100 pixels scrolls the editor by 100 strip pixels.
        int32_t x1 = 0;
        int32_t x2 = 0;
        ASSERT_TRUE(overview->getBox(x1, x2));
        {
            ScriptedLoop boxLoop;
            UPoint grab((x1 + x2) / 2, 40);
            UPoint moved(grab.x + 100, 40);
            overview->localToScreen(grab);
            overview->localToScreen(moved);
            boxLoop.hold(moved.x, moved.y).release(moved.x, moved.y);
            overview->onMouseDown(UPoint((x1 + x2) / 2, 40));
        }
        TTime start;
        TTime end;
        editor.controller->getVisibleRange(start, end);
        EXPECT_NEAR(start.getSeconds(), 2.0 + 100 * 10.0 / 436.0, 0.05);
        EXPECT_NEAR(end.getSeconds() - start.getSeconds(), 3.0, 0.05);
        run(200);
        EXPECT_TRUE(shoot("arrange-overview-box-moved.png"));

        window->close();
        run(50);
    }
    PTrackView::setSeparatorsEnabled(false);
}

} // namespace
