// On a real X server (Xvfb): an alert over the frame waits for the user without using the processor,
// and what the server reports while a loop holds the thread (the frame's close box, a button no longer
// held) ends that loop. The alert's screenshot is written as PNG.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uframewindow.h"
#include "platform/draw/drawsurface.h"
#include "platform/window/windowsystem.h"
#include "platform/window/x11display.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

// Last: Xlib's macros would rename words of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The screen as another client sees it, written as PNG; the number of pixels of the colour.
int32_t photograph(Display* peer, const char* file, uint32_t color)
{
    const int32_t w = DisplayWidth(peer, DefaultScreen(peer)), h = DisplayHeight(peer, DefaultScreen(peer));
    XImage* image = XGetImage(peer, DefaultRootWindow(peer), 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    platform::DrawSurface shot(w, h);
    int32_t matches = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto pixel = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
            shot.setPixel(x, y, pixel);
            matches += pixel == color ? 1 : 0;
        }
    XDestroyImage(image);
    shot.writePng((xtest::outputFolder() / file).c_str());
    return matches;
}

void sendCloseRequest(Display* peer, unsigned long window)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    XSendEvent(peer, window, False, NoEventMask, &close);
    XSync(peer, False);
}

// A loop that never ends fails the test program instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(const char* what) : thread_([this, what] {
        for (int i = 0; i < 200 && !done_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done_) {
            std::fprintf(stderr, "%s did not end within 10 s\n", what);
            std::_Exit(1);
        }
    })
    {
    }
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class AlertLoop : public xtest::X11ShownFrameTest {
protected:
    AlertLoop() : X11ShownFrameTest("Alert Loop Tests", "OxbeamXAlert") {}
};

TEST_F(AlertLoop, AnAlertWaitsQuietlyAndTheFramesCloseBoxEndsIt)
{
    run(300);
    const unsigned long frameId = platform::x11WindowId(*system, frame.getFrameWindow());
    std::atomic<int32_t> iconPixels{-1};
    std::thread user([&] {
        Display* peer = XOpenDisplay(xtest::displayName().c_str());
        if (!peer)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        // The exclamation mark's disc, in the alert's own colour.
        iconPixels = photograph(peer, "alert-over-frame.png", 0xE0A000);
        sendCloseRequest(peer, frameId);
        XCloseDisplay(peer);
    });
    int32_t answer = -1;
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = threadCpuSeconds();
    {
        Watchdog watchdog("the alert");
        answer = UAlert::show("The selected path:\nSong2/demo\nis not valid.");
    }
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    user.join();
    EXPECT_EQ(answer, 0) << "closing the frame ends the alert unanswered";
    EXPECT_LT(wall, 5.0);
    EXPECT_LT(cpu, 0.5 * wall) << "the alert's loop waits instead of spinning";
    EXPECT_GT(iconPixels.load(), 50) << "the alert showed over the frame";
    EXPECT_TRUE(UController::isQuitting());
}

TEST_F(AlertLoop, APressTheServerNoLongerReportsEndsALoopThatHoldsTheThread)
{
    run(300);
    // The layer saw a press (its release went elsewhere, or never came); the server holds no button.
    const platform::PixelRect rect = system->getWindowRect(frame.getClientWindow());
    platform::RawInput press;
    press.kind = platform::RawInput::Kind::ButtonDown;
    press.topLevel = frame.getFrameWindow();
    press.screenX = rect.left + 200;
    press.screenY = rect.top + 200;
    press.button = platform::ButtonLeft;
    system->deliverInput(press);
    run(100);
    int32_t passes = 0;
    {
        Watchdog watchdog("the mouse loop");
        while (controller.getMouseButtons() != 0 && passes < 100) {
            controller.flushPaintAndTimers();
            ++passes;
        }
    }
    EXPECT_EQ(controller.getMouseButtons(), 0);
    EXPECT_LT(passes, 100) << "a drag waiting for a release the server will never send waits for good";
}

} // namespace
