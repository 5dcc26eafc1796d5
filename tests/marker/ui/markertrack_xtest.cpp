// The marker track on a real X server (Xvfb): its control area, its row with position markers,
// the locators and two cycle markers (one selected), and its inspector, written as a PNG
// screenshot.
#include <gtest/gtest.h>

#include "engine/mcontext.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uiwizard.h"
#include "marker/ui/markerfixture.h"
#include "marker/ui/pmarkertrackcontroller.h"
#include "marker/ui/pmarkertrackview.h"
#include "support/x11frametest.h"
#include "timeedit/editors/ptimescale.h"

namespace {

class MarkerTrackOnX11 : public xtest::X11FrameTest {
protected:
    MarkerTrackOnX11() : X11FrameTest("Marker Track X11 Tests", "OxbeamXMarkerTrack") {}
};

MRangeMarkerEvent* addCycle(MarkerSong& song, int32_t id, double start, double length, const char* name)
{
    auto* range = new MRangeMarkerEvent;
    range->setId(id);
    range->setStart(start);
    range->setLength(length);
    range->setName(name);
    song.node()->insertEvent(range);
    return range;
}

TEST_F(MarkerTrackOnX11, RowControlsAndInspector)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    USchemeDescription savedMetrics;
    UScheme::getDefaultScheme()->exportMetrics(savedMetrics, true);
    const std::string skin = findResourceFile("skin/skin.xml");
    ASSERT_FALSE(skin.empty());
    ASSERT_TRUE(UIWizard::getInstance()->loadDescription(skin.c_str()));
    PMarkerTrackController::registerComponents();
    {
        MarkerSong song;
        song.insertAt(2.0)->setName("Verse");
        song.insertAt(6.0)->setName("Chorus");
        song.insertAt(9.5);
        addCycle(song, 1, 0.0, 3840.0, "Intro");
        addCycle(song, 2, 7680.0, 5760.0, "Solo")->setSelected(true);
        MMarkerTrackEvent* track = song.device->getTrack();

        auto scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 50.0, 1.0));
        auto rootContext = fAdopt(new MContext(song.root.get()));
        auto context = fAdopt(new MContext(rootContext.get(), track));
        auto* window = new UDocWindow(URect(20, 20, 820, 420), 0x1 | 0x4 | 0x8, "Marker Track");
        auto* row = new PMarkerTrackView(track, context.get());
        row->setTimeScale(scale.get());
        row->setSize(URect(170, 0, 790, 40), false);
        window->addView(row);
        auto* controls = fCast<UView>(PMarkerTrackView::createControls(track, nullptr));
        ASSERT_NE(controls, nullptr) << "the skin has the row's control template";
        controls->setSize(URect(0, 0, 160, 40), false);
        window->addView(controls);
        auto* inspector = fCast<UView>(PMarkerTrackController::createInspector(track, nullptr));
        ASSERT_NE(inspector, nullptr) << "the skin has the inspector template";
        inspector->setSize(URect(0, 50, 180, 380), false);
        window->addView(inspector);
        window->show();
        run(300);
        EXPECT_TRUE(shoot("marker-track.png"));
        EXPECT_TRUE(childrenDrawn(*window));
        window->close();
        run(50);
    }
    UIWizard::getInstance()->setDescription(nullptr);
    UScheme::getDefaultScheme()->applyDescription(savedMetrics);
    UScheme::getDefaultScheme()->resetToSystem();
}

} // namespace
