// The marker window on a real X server (Xvfb): opened through its device with a few markers and a
// cycle marker, the arrow at the song position, written as a PNG screenshot; a second request
// brings the same window to the front.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skins/uiwizard.h"
#include "marker/ui/markerfixture.h"
#include "marker/ui/pmarkerwindow.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/ptimescale.h"

namespace {

class MarkerWindowOnX11 : public xtest::X11FrameTest {
protected:
    MarkerWindowOnX11() : X11FrameTest("Marker Window X11 Tests", "OxbeamXMarkerWindow") {}
};

TEST_F(MarkerWindowOnX11, ListsMarkersAndOpensOnce)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    USchemeDescription savedMetrics;
    UScheme::getDefaultScheme()->exportMetrics(savedMetrics, true);
    const std::string skin = findResourceFile("skin/skin.xml");
    ASSERT_FALSE(skin.empty());
    ASSERT_TRUE(UIWizard::getInstance()->loadDescription(skin.c_str())); // the list's arrow
    PMarkerDevice::setWindowOpener(&PMarkerWindow::openFor);
    {
        MarkerSong song;
        song.insertAt(2.0)->setName("Verse");
        song.insertAt(6.0)->setName("Chorus");
        song.insertAt(9.5)->setName("Bridge");
        auto* range = new MRangeMarkerEvent;
        range->setId(1);
        range->setStart(0.0);
        range->setLength(3840.0);
        range->setName("Intro");
        song.node()->insertEvent(range);
        song.transport.position = 6.5;

        auto scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0));
        auto* window = fCast<UWindow>(song.device->openWindow(scale.get()));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(song.device->openWindow(scale.get()), window) << "the open window comes to the front";
        auto* view = fCast<PMarkerWindow>(window->getFirstView());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getList(), nullptr);
        EXPECT_EQ(view->getList()->countRows(), 6);
        window->setClientSize(UPoint(520, 220));
        run(300);
        EXPECT_TRUE(shoot("marker-window.png"));
        EXPECT_TRUE(childrenDrawn(*view));
        window->close();
        run(50);
    }
    PMarkerDevice::setWindowOpener(nullptr);
    UIWizard::getInstance()->setDescription(nullptr);
    UScheme::getDefaultScheme()->applyDescription(savedMetrics);
    UScheme::getDefaultScheme()->resetToSystem();
}

} // namespace
