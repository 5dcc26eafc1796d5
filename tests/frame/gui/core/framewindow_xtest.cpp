// The frame on a real X server (Xvfb): it opens with two document windows, one is maximised and
// restored, a screenshot is written as PNG; an idle frame sends nothing; a second instance hands its
// path to the first.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

#include "frame/base/cmstring.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "platform/registry/registry.h"
#include "platform/window/instancelink.h"
#include "platform/window/windowsystem.h"
#include "platform/window/x11display.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

constexpr int32_t kStyle = UWindow::kResizable | UWindow::kMaximizeBox | UWindow::kMinimizeBox;

class FrameOnX11 : public xtest::X11FrameTest {
protected:
    FrameOnX11() : X11FrameTest("Frame X11 Tests", "OxbeamXFrame") {}

    // Runs the loop until the server shows the colour at a point of the frame (at most 5 s).
    bool runUntilPixel(int32_t x, int32_t y, uint32_t color)
    {
        for (int i = 0; i < 100; ++i) {
            run(50);
            if (serverPixel(x, y) == color)
                return true;
        }
        return false;
    }
    // A pixel of the frame window as the X server shows it.
    uint32_t serverPixel(int32_t x, int32_t y)
    {
        Display* peer = XOpenDisplay(xtest::displayName().c_str());
        if (!peer)
            return 0xFFFFFFFF;
        XSync(peer, False);
        XImage* image = XGetImage(peer, platform::x11WindowId(*system, frame.getFrameWindow()), x, y, 1, 1,
                                  AllPlanes, ZPixmap);
        const uint32_t pixel = image ? static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF) : 0xFFFFFFFF;
        if (image)
            XDestroyImage(image);
        XCloseDisplay(peer);
        return pixel;
    }
    // The window's rectangle in the frame's client coordinates (a caption point: right - 80, top + 10,
    // between the title and the buttons).
    URect inFrame(const UWindow* window)
    {
        const platform::PixelRect w = system->getWindowRect(window->getLayerWindow());
        const platform::PixelRect f = system->getWindowRect(frame.getFrameWindow());
        return URect(w.left - f.left, w.top - f.top, w.right - f.left, w.bottom - f.top);
    }
};

TEST_F(FrameOnX11, OpensWithTwoDocumentsMaximisesAndRestoresOne)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* first = new UDocWindow(URect(30, 30, 430, 330), kStyle, "First Song");
    first->show();
    auto* second = new UDocWindow(URect(260, 160, 700, 480), kStyle, "Second Song");
    second->show();
    ASSERT_NE(second->getLayerWindow(), 0);

    const URect normal = inFrame(second);
    // The front window's caption is the active one; the grey client area lies beside them.
    EXPECT_TRUE(runUntilPixel(normal.right - 80, normal.top + 10, 0x1E4C8C));
    const URect back = inFrame(first);
    EXPECT_EQ(serverPixel(back.right - 80, back.top + 10), 0x808080u);

    ASSERT_TRUE(second->maximize(true));
    EXPECT_TRUE(runUntilPixel(back.right - 80, 10, 0x1E4C8C)) << "the maximised caption runs along the top";
    const platform::PixelRect client = system->getClientRect(frame.getClientWindow());
    EXPECT_EQ(inFrame(second).getWidth(), client.right - client.left) << "fills the client area";
    EXPECT_EQ(inFrame(second).getHeight(), client.bottom - client.top);
    auto maximized = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(maximized);
    EXPECT_TRUE(maximized->writePng((xtest::outputFolder() / "frame-maximized.png").c_str()));

    ASSERT_TRUE(second->maximize(false));
    EXPECT_TRUE(runUntilPixel(back.right - 80, back.top + 10, 0x808080)) << "the back window shows again";
    EXPECT_TRUE(inFrame(second).isEqual(normal));
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "frame-two-documents.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 100u);
}

TEST_F(FrameOnX11, AnIdleFrameSendsTheServerNothing)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* document = new UDocWindow(URect(30, 30, 430, 330), kStyle, "Idle Song");
    document->show();
    ASSERT_TRUE(runUntilPixel(inFrame(document).right - 80, inFrame(document).top + 10, 0x1E4C8C));
    run(300);
    // A hundred idle steps in a second: none of them has anything new to show or ask.
    const unsigned long before = platform::x11RequestCount(*system);
    run(1000);
    EXPECT_LE(platform::x11RequestCount(*system) - before, 2u);
}

TEST_F(FrameOnX11, ASecondInstanceHandsItsPathToTheFirst)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    ASSERT_EQ(frame.startInstance(""), UFrameWindow::Start::First);

    // The link belongs to the frame's display: a start on another display, or on none, finds no first
    // instance there; one on the same display (another screen of it too) hands its path over.
    const std::string display = system->backend().displayName();
    ASSERT_FALSE(display.empty());
    const std::string link = "OxbeamXFrameFrameWindowClass"; // the frame's window class names its link
    EXPECT_FALSE(platform::InstanceLink(link, display + "7").handOver("/elsewhere.song"));
    EXPECT_FALSE(platform::InstanceLink(link).handOver("/nowhere.song"));
    EXPECT_TRUE(platform::InstanceLink(link, display + ".0").handOver("/home/user/Songs/New Song.song"));
    // The program's own way: a second frame asks before it is created, with the display it will use.
    UFrameWindow second("OxbeamXFrame");
    EXPECT_EQ(second.startInstance("/home/user/Songs/Second.song", system.get()), UFrameWindow::Start::HandedOver);

    std::vector<std::string> received;
    const auto handler = [&received](FMessage& message) {
        if (auto* text = dynamic_cast<CmString*>(message.getObject("CommandLine")))
            received.emplace_back(text->getText());
    };
    for (int i = 0; i < 300 && received.size() < 2; ++i) {
        run(10);
        frame.dispatchCommandLines(handler);
    }
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], "/home/user/Songs/New Song.song");
    EXPECT_EQ(received[1], "/home/user/Songs/Second.song");
    frame.stopInstanceLink();
}

} // namespace
