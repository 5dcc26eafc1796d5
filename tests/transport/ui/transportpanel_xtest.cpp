// On a real X server (Xvfb): the transport panel and a time display window while the transport
// plays; both are photographed into the test output folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/gui/controls/upanel.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "transport/tgtransport.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/ttimedisplay.h"
#include "transport/ui/ttimedisplaysetup.h"
#include "transport/ui/ttransporthost.h"
#include "transport/ui/ttransportwindow.h"
#include "support/xscreen.h"

namespace {

class TransportOnX11 : public xtest::X11FrameTest {
protected:
    TransportOnX11() : X11FrameTest("Transport X Tests", "OxbeamXTransport") {}
};

TEST_F(TransportOnX11, PanelAndTimeDisplayWhilePlaying)
{
    ASSERT_TRUE(frame.create(*system, URect(0, 0, 900, 650)));
    ASSERT_TRUE(frame.show());
    TGTransport transport;
    transport.setDisplayFormat(TTimeDomain::kSeconds);
    TTransportDevice::setHost(&TTransportHost::get());
    auto* device = new TTransportDevice;
    ASSERT_TRUE(device->activate());
    device->setLocators(TTime(TTimeDomain::seconds(), 2.0), TTime(TTimeDomain::seconds(), 6.0), 0);

    auto* panel = new TTransportWindow(device);
    panel->show();
    auto* display = new TimeDisplayDevice;
    auto* window = fCast<TimeDisplayWindow>(display->createEditor(0));
    ASSERT_TRUE(window);
    run(300);

    device->start(); // running once the transport has started on its clock
    run(1500);
    EXPECT_GT(transport.getPosition(), 0.5);
    EXPECT_TRUE(device->isRunning());
    EXPECT_NE(window->getText(), "00:00:00.000");
    EXPECT_TRUE(xtest::photographScreen("transport-playing.png", 0, 0, 1160, 650));
    EXPECT_TRUE(showsDrawing(*panel, 3)) << "the panel's buttons and fields";
    EXPECT_TRUE(showsDrawing(*window)) << "the time display's digits";

    panel->setLayout(1);
    run(200);
    EXPECT_TRUE(xtest::photographScreen("transport-time-only.png", 0, 0, 1160, 650));

    device->stop();
    run(200);
    window->close();
    panel->close();
    run(100);
    device->deactivate();
    display->release();
    device->release();
    TTransportDevice::setHost(nullptr);
}

TEST_F(TransportOnX11, TimeDisplaySetupPage)
{
    ASSERT_TRUE(frame.create(*system, URect(0, 0, 600, 400)));
    ASSERT_TRUE(frame.show());
    TGTransport transport;
    auto* display = new TimeDisplayDevice;
    display->setTimeFormat(10);
    auto* page = fCast<TimeDisplaySetupView>(display->createEditor(101));
    ASSERT_TRUE(page);
    auto* panel = new UPanel(URect(20, 20, 20 + page->getWidth() + 8, 20 + page->getHeight() + 8), 0x30FF, "Setup");
    page->setSize(URect(4, 4, 4 + page->getWidth(), 4 + page->getHeight()), false);
    panel->addView(page);
    panel->show();
    run(300);
    EXPECT_TRUE(xtest::photographScreen("time-display-setup.png", 0, 0, 600, 400));
    EXPECT_TRUE(childrenDrawn(*panel));
    panel->close();
    run(100);
    display->release();
}

} // namespace
