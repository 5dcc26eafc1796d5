// Smoke tests of the X11 display under a private Xvfb server: a window shows its pixels, real
// pointer input arrives through the queue, made-up input does not.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/window/x11display.h"
#include "support/xtestsupport.h"

using namespace platform;

namespace {

class X11Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        ws = WindowSystem::createX11(xtest::displayName().c_str());
        ASSERT_TRUE(ws);
        peer = XOpenDisplay(xtest::displayName().c_str());
        ASSERT_TRUE(peer);
    }

    void TearDown() override
    {
        if (peer)
            XCloseDisplay(peer);
    }

    // Runs the queue until an event of the type arrives (painting paints as a program would).
    bool waitFor(EventType type, Event& out, int ms = 3000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (!ws->getEvent(out, 50))
                continue;
            if (out.type == EventType::Paint && paint)
                paint(out);
            if (out.type == type)
                return true;
        }
        return false;
    }

    std::unique_ptr<WindowSystem> ws;
    Display* peer = nullptr;
    std::function<void(const Event&)> paint;
};

TEST_F(X11Windows, AWindowShowsItsCompositedPixelsOnTheServer)
{
    WindowDesc d;
    d.rect = {20, 30, 220, 130};
    d.title = "Smoke";
    const WindowHandle top = ws->createWindow(d);
    d.kind = WindowKind::Child;
    d.parent = top;
    d.rect = {50, 20, 100, 60};
    const WindowHandle child = ws->createWindow(d);
    ws->showWindow(child, true);
    paint = [&](const Event& e) {
        DrawSurface* s = ws->getSurface(e.window);
        s->fillRect(s->getBounds(), e.window == top ? 0x2060A0 : 0xE0C020);
    };
    ws->showWindow(top, true);
    Event e;
    ASSERT_TRUE(waitFor(EventType::Paint, e));
    while (ws->getEvent(e, 100))
        if (e.type == EventType::Paint)
            paint(e);
    ws->presentAll();

    const unsigned long xid = x11WindowId(*ws, top);
    ASSERT_NE(xid, 0u);
    XSync(peer, False);
    XImage* image = XGetImage(peer, xid, 0, 0, 200, 100, AllPlanes, ZPixmap);
    ASSERT_TRUE(image);
    EXPECT_EQ(XGetPixel(image, 5, 5) & 0xFFFFFF, 0x2060A0u);
    EXPECT_EQ(XGetPixel(image, 60, 30) & 0xFFFFFF, 0xE0C020u);
    EXPECT_EQ(XGetPixel(image, 199, 99) & 0xFFFFFF, 0x2060A0u);
    XDestroyImage(image);

    auto shot = ws->readPixels(top);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getPixel(60, 30), 0xE0C020u);
    EXPECT_TRUE(shot->writePng((xtest::outputFolder() / "x11-window.png").c_str()));

    const auto monitors = ws->getMonitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_EQ(monitors[0].bounds.right - monitors[0].bounds.left, 1280);
    EXPECT_TRUE(monitors[0].primary);
}

TEST_F(X11Windows, TopLevelWindowsNameTheirProgramProcessAndTitle)
{
    WindowDesc d;
    d.rect = {20, 30, 220, 130};
    d.title = "Song \xC3\xA9";
    const WindowHandle top = ws->createWindow(d);
    const unsigned long xid = x11WindowId(*ws, top);
    ASSERT_NE(xid, 0u);
    ws->showWindow(top, true);
    Event e;
    ASSERT_TRUE(waitFor(EventType::Paint, e));
    XSync(peer, False);

    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(peer, xid, &hint));
    EXPECT_STREQ(hint.res_name, "oxbeam-zq");
    EXPECT_STREQ(hint.res_class, "OxbeamZQ");
    XFree(hint.res_name);
    XFree(hint.res_class);

    // The property of the atom as bytes (8-bit items) or as the first 32-bit item.
    auto property = [&](const char* name, Atom wantedType) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string bytes;
        if (XGetWindowProperty(peer, xid, XInternAtom(peer, name, False), 0, 1024, False, wantedType, &type, &format,
                               &items, &after, &data) == Success && data) {
            if (format == 8)
                bytes.assign(reinterpret_cast<char*>(data), items);
            else if (format == 32 && items > 0)
                bytes = std::to_string(*reinterpret_cast<long*>(data));
            XFree(data);
        }
        return bytes;
    };
    EXPECT_EQ(property("_NET_WM_PID", XA_CARDINAL), std::to_string(::getpid()));
    EXPECT_EQ(property("_NET_WM_NAME", XInternAtom(peer, "UTF8_STRING", False)), "Song \xC3\xA9");
    EXPECT_FALSE(property("WM_CLIENT_MACHINE", XA_STRING).empty()) << "the pid means something only with the machine";
}

TEST_F(X11Windows, RealPointerInputArrivesAndMadeUpInputIsIgnored)
{
    WindowDesc d;
    d.rect = {100, 100, 300, 250};
    const WindowHandle top = ws->createWindow(d);
    ws->showWindow(top, true);
    Event e;
    ASSERT_TRUE(waitFor(EventType::Paint, e));
    const unsigned long xid = x11WindowId(*ws, top);

    // Another client sends a button press: the flag says it is made up, so it never arrives.
    XEvent fake{};
    fake.xbutton.type = ButtonPress;
    fake.xbutton.window = xid;
    fake.xbutton.button = Button1;
    fake.xbutton.x = fake.xbutton.x_root = 150;
    fake.xbutton.y = fake.xbutton.y_root = 150;
    XSendEvent(peer, xid, True, ButtonPressMask, &fake);
    // Moving the real pointer makes the server report a true motion event. It starts outside the
    // window, so the move is a move even where an earlier test left the pointer at this very spot.
    XWarpPointer(peer, 0, DefaultRootWindow(peer), 0, 0, 0, 0, 10, 10);
    XSync(peer, False);
    XWarpPointer(peer, 0, DefaultRootWindow(peer), 0, 0, 0, 0, 130, 140);
    XSync(peer, False);

    ASSERT_TRUE(waitFor(EventType::MouseMove, e));
    EXPECT_EQ(e.window, top);
    EXPECT_EQ(e.x, 30);
    EXPECT_EQ(e.y, 40);
    EXPECT_EQ(e.screenX, 130);
    XWarpPointer(peer, 0, DefaultRootWindow(peer), 0, 0, 0, 0, 700, 500); // outside our window
    XSync(peer, False);
    int32_t px = 0, py = 0;
    ws->getPointer(px, py);
    EXPECT_EQ(px, 700);
    EXPECT_EQ(py, 500);
    Event other;
    EXPECT_FALSE(waitFor(EventType::MouseDown, other, 300));

    // The close box arrives as the window manager's protocol message.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = xid;
    close.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    XSendEvent(peer, xid, False, NoEventMask, &close);
    XSync(peer, False);
    ASSERT_TRUE(waitFor(EventType::Close, e));
    EXPECT_EQ(e.window, top);
    EXPECT_TRUE(ws->destroyWindow(top));
}

TEST_F(X11Windows, WhatArrivedIsTakenByACallThatDoesNotWait)
{
    // Loops that never wait (an alert whose deadline has passed, a drag waiting for its release)
    // still see what the server sent.
    WindowDesc d;
    d.rect = {40, 40, 240, 160};
    const WindowHandle top = ws->createWindow(d);
    ws->showWindow(top, true);
    Event e;
    ASSERT_TRUE(waitFor(EventType::Paint, e));
    while (ws->getEvent(e, 100)) {
    }
    XEvent close{};
    const unsigned long xid = x11WindowId(*ws, top);
    close.xclient.type = ClientMessage;
    close.xclient.window = xid;
    close.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    XSendEvent(peer, xid, False, NoEventMask, &close);
    XSync(peer, False);
    bool closed = false;
    for (int i = 0; i < 200 && !closed; ++i) {
        closed = ws->getEvent(e, 0) && e.type == EventType::Close;
        if (!closed)
            ::usleep(5000);
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ws->destroyWindow(top));
}

} // namespace
