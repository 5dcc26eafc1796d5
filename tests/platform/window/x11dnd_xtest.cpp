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
#include "support/xdndsource.h"
#include "support/xtestsupport.h"

namespace {

using xtest::atom;
using xtest::Source;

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
