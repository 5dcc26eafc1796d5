// Drops from another X client (a small source that speaks the drag-and-drop protocol) onto a
// window of ours on Xvfb: a file list and a text arrive, a refused drop brings nothing, and the
// source hears that the drop finished.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/window/x11dnd.h"
#include "support/xtestsupport.h"

namespace {

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The dragging program: owns the drag selection and serves one type of data.
struct Source {
    Display* d;
    ::Window w;
    std::string type;
    std::string body;
    bool finished = false;
    long finishedAccepted = -1;
    bool statusAccepted = false;

    Source(const char* typeName, std::string data) : d(XOpenDisplay(xtest::displayName().c_str())), type(typeName), body(std::move(data))
    {
        w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        XSetSelectionOwner(d, atom(d, "XdndSelection"), w, CurrentTime);
        XFlush(d);
    }
    ~Source()
    {
        XDestroyWindow(d, w);
        XCloseDisplay(d);
    }
    void send(::Window to, const char* message, long l1, long l2, long l3, long l4)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = atom(d, message);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(w);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(d, to, False, NoEventMask, &e);
        XFlush(d);
    }
    void pump()
    {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionRequest) {
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XEvent answer{};
                answer.xselection.type = SelectionNotify;
                answer.xselection.requestor = r.requestor;
                answer.xselection.selection = r.selection;
                answer.xselection.target = r.target;
                answer.xselection.time = r.time;
                answer.xselection.property = None;
                if (r.target == atom(d, type.c_str())) {
                    XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
                    answer.xselection.property = r.property;
                }
                XSendEvent(d, r.requestor, False, NoEventMask, &answer);
                XFlush(d);
            } else if (e.type == ClientMessage && e.xclient.message_type == atom(d, "XdndStatus")) {
                statusAccepted = e.xclient.data.l[1] & 1;
            } else if (e.type == ClientMessage && e.xclient.message_type == atom(d, "XdndFinished")) {
                finished = true;
                finishedAccepted = e.xclient.data.l[1] & 1;
            }
        }
    }
};

class XDrops : public ::testing::Test {
protected:
    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        display = XOpenDisplay(xtest::displayName().c_str());
        ASSERT_TRUE(display);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 200, 150, 0, 0, 0xFFFFFF);
        XMapWindow(display, window);
        XSync(display, False);
        receiver = std::make_unique<platform::XdndReceiver>(display, window);
        receiver->dropped = [this](const platform::DropData& data, int x, int y) {
            drops.push_back(data);
            dropX = x;
            dropY = y;
        };
    }
    void TearDown() override
    {
        receiver.reset();
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    // Pumps both programs until the source hears the end of the drop (at most two seconds).
    void exchange(Source& source)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!source.finished && std::chrono::steady_clock::now() < end) {
            XSync(display, False);
            while (XPending(display)) {
                XEvent e;
                XNextEvent(display, &e);
                receiver->handle(e);
            }
            source.pump();
        }
    }
    void drag(Source& source, int x, int y)
    {
        const Atom offered = atom(source.d, source.type.c_str());
        source.send(window, "XdndEnter", 5L << 24, static_cast<long>(offered), 0, 0);
        source.send(window, "XdndPosition", 0, (long(x) << 16) | y, CurrentTime, static_cast<long>(atom(source.d, "XdndActionCopy")));
        source.send(window, "XdndDrop", 0, CurrentTime, 0, 0);
        exchange(source);
    }

    Display* display = nullptr;
    ::Window window = 0;
    std::unique_ptr<platform::XdndReceiver> receiver;
    std::vector<platform::DropData> drops;
    int dropX = 0, dropY = 0;
};

} // namespace

TEST_F(XDrops, AFileListArrives)
{
    Source files("text/uri-list", "file:///home/user/drums.wav\r\nfile:///home/user/My%20Song.oxp\r\n");
    drag(files, 150, 160);
    EXPECT_TRUE(files.finished);
    EXPECT_EQ(files.finishedAccepted, 1);
    EXPECT_TRUE(files.statusAccepted);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].uris, (std::vector<std::string>{"file:///home/user/drums.wav", "file:///home/user/My%20Song.oxp"}));
    EXPECT_EQ(dropX, 150);
    EXPECT_EQ(dropY, 160);
}

TEST_F(XDrops, TextArrives)
{
    Source text("UTF8_STRING", "Chorus \xC3\xA9t\xC3\xA9");
    drag(text, 120, 130);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(drops[0].hasText);
    EXPECT_EQ(drops[0].text, "Chorus \xC3\xA9t\xC3\xA9");
}

TEST_F(XDrops, ARefusedDropBringsNothing)
{
    receiver->acceptsAt = [](int, int) { return false; };
    Source text("UTF8_STRING", "ignored");
    drag(text, 120, 130);
    EXPECT_TRUE(text.finished);
    EXPECT_EQ(text.finishedAccepted, 0);
    EXPECT_FALSE(text.statusAccepted);
    EXPECT_TRUE(drops.empty());

    Source other("image/png", "x"); // a type nobody here reads
    receiver->acceptsAt = nullptr;
    drag(other, 120, 130);
    EXPECT_EQ(other.finishedAccepted, 0);
    EXPECT_TRUE(drops.empty());
}
