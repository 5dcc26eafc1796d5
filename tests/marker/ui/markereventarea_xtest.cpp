// The marker track as a row of the event area on a real X server (Xvfb), beside a plain track and
// the track column: written as a PNG screenshot; a double click between two markers selects the
// range between them.
#include <gtest/gtest.h>

#include "engine/meditcontext.h"
#include "frame/base/fdependencies.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skins/uiwizard.h"
#include "marker/ui/markerfixture.h"
#include "marker/ui/pmarkereventimage.h"
#include "marker/ui/pmarkertrackcontroller.h"
#include "marker/ui/pmarkertrackview.h"
#include "project/ptrackcontrollist.h"
#include "support/x11frametest.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

class MarkerEventAreaOnX11 : public xtest::X11ShownFrameTest {
protected:
    MarkerEventAreaOnX11() : X11ShownFrameTest("Marker Event Area X11 Tests", "OxbeamXMarkerEventArea") {}
};

MMarkerEvent* addMarker(MDataNode* node, int32_t id, double ticks, const char* name)
{
    auto* marker = new MMarkerEvent;
    marker->setId(id);
    marker->setStart(ticks);
    marker->setName(name);
    node->insertEvent(marker);
    return marker;
}

TEST_F(MarkerEventAreaOnX11, MarkerRowBesideTracksAndRangeBetweenMarkers)
{
    USchemeDescription savedMetrics;
    UScheme::getDefaultScheme()->exportMetrics(savedMetrics, true);
    const std::string skin = findResourceFile("skin/skin.xml");
    ASSERT_FALSE(skin.empty());
    ASSERT_TRUE(UIWizard::getInstance()->loadDescription(skin.c_str()));
    PMarkerTrackController::registerComponents();
    static const bool rowsRegistered = PMarkerTrackView::registerComponents();
    ASSERT_TRUE(rowsRegistered);
    PTrackView::setSeparatorsEnabled(true);
    {
        SongTransport transport;
        TrackListProject project;
        MMarkerTrackEvent* markers = PMarkerDevice::of(project.root.get())->getTrack();
        ASSERT_NE(markers, nullptr);
        markers->retain(); // the root's track list takes a reference of its own
        TrackListProject::append(project.root->getNode(), markers);
        MTrackEvent* vocals = project.addTrack("Vocals");
        TrackListProject::addPart(vocals, 2.0, 6.0);
        MDataNode* node = markers->getNode();
        addMarker(node, 3, 1920.0, "Verse");  // 2 s at the song's tempo
        addMarker(node, 4, 5760.0, "Chorus"); // 6 s; the locators stand at 1 and 4 s
        auto* intro = new MRangeMarkerEvent;
        intro->setId(1);
        intro->setStart(0.0);
        intro->setLength(960.0);
        intro->setName("Intro");
        node->insertEvent(intro);
        PTrackList& list = project.list();
        list.rebuild();
        FDependencies::flushDeferred();

        auto* window = new UDocWindow(URect(20, 20, 820, 220), 0x1 | 0x4 | 0x8, "Project");
        auto* column = new PTrackControlList(URect(160, 160), &list);
        column->setScale(list.getScale());
        window->addView(new UScrollView(URect(0, 24, 160, 184), 0, column, 0));
        FRef<PTimeScale> scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 60.0, 1.0));
        auto context = fAdopt<MContext>(new MEditContext(project.root.get()));
        auto* area = new PTrackViewList(&list, context.get());
        area->setSize(URect(0, 0, 636, 160), false);
        area->setTimeScale(scale.get());
        PMarkerTrackView* markerRow = nullptr;
        for (int32_t i = 0; i < area->countRows(); ++i) {
            PTrackView* row = area->getRowAt(i);
            row->setSize(URect(0, row->getSize().top, 636, row->getSize().bottom), false);
            if (auto* made = fCast<PMarkerTrackView>(row))
                markerRow = made;
            else
                row->setEventImage(new MEventImage(row));
        }
        ASSERT_NE(markerRow, nullptr) << "the marker track's row is a marker track view";
        window->addView(new UScrollView(URect(164, 24, 800, 184), 0, area, 0));
        window->show();
        run(300);
        EXPECT_TRUE(shoot("marker-event-area.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        // The locators count as markers: between "Verse" (2 s) and the right locator (4 s); right
        // of the last marker nothing is selected.
        auto* image = fCast<PMarkerEventImage>(markerRow->getEventImage());
        ASSERT_NE(image, nullptr);
        int32_t between = 0, beyond = 0;
        scale->timeToX(TTime(TTimeDomain::seconds(), 3.0), between);
        scale->timeToX(TTime(TTimeDomain::seconds(), 9.0), beyond);
        EXPECT_EQ(image->selectRangeBetween(UPoint(beyond, 10)), nullptr);
        FRef<GManipulator> held = FRef<GManipulator>::adopt(image->selectRangeBetween(UPoint(between, 10)));
        ASSERT_TRUE(held);
        auto* range = fCast<PRangeSelection>(area->getSelection());
        ASSERT_NE(range, nullptr);
        EXPECT_NEAR(range->getStart().getSeconds(), 2.0, 1e-6);
        EXPECT_NEAR(range->getEnd().getSeconds(), 4.0, 1e-6);
        run(100);
        EXPECT_TRUE(shoot("marker-event-area-range.png"));
        window->close();
        run(50);
    }
    PTrackView::setSeparatorsEnabled(false);
    UIWizard::getInstance()->setDescription(nullptr);
    UScheme::getDefaultScheme()->applyDescription(savedMetrics);
    UScheme::getDefaultScheme()->resetToSystem();
}

} // namespace
