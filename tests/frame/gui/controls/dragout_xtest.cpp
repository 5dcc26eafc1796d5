// Drags of the program dropped on another X client on Xvfb: a small client that takes drops over the
// drag-and-drop protocol receives a file list and then a text that a drag package of the program
// carries out of its windows.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <deque>
#include <string>
#include <thread>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/storage/fnpath.h"
#include "platform/window/x11dnd.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

Atom atomOf(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The other program: one aware window that accepts every position and, on a drop, fetches the
// first type offered and says it has finished. Runs on a thread of its own with its own connection.
struct DropTaker {
    Display* d = XOpenDisplay(xtest::displayName().c_str());
    ::Window w = 0;
    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
    std::string type, body;
    std::thread thread;

    DropTaker()
    {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        w = XCreateWindow(d, DefaultRootWindow(d), 600, 400, 150, 150, 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect, &a);
        const long version = 5;
        XChangeProperty(d, w, atomOf(d, "XdndAware"), XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&version), 1);
        XMapRaised(d, w);
        XSync(d, False);
        thread = std::thread([this] { loop(); });
    }
    ~DropTaker()
    {
        stop = true;
        thread.join();
        XDestroyWindow(d, w);
        XCloseDisplay(d);
    }
    void reply(::Window to, const char* message, long l1, long l2, long l3, long l4)
    {
        platform::sendXdndMessage(d, to, atomOf(d, message), w, l1, l2, l3, l4);
    }
    void loop()
    {
        ::Window source = 0;
        Atom offered = None;
        while (!stop) {
            while (XPending(d)) {
                XEvent ev;
                XNextEvent(d, &ev);
                if (ev.type == ClientMessage) {
                    const auto& m = ev.xclient;
                    source = static_cast<::Window>(m.data.l[0]);
                    if (m.message_type == atomOf(d, "XdndEnter"))
                        offered = static_cast<Atom>(m.data.l[2]);
                    else if (m.message_type == atomOf(d, "XdndPosition"))
                        reply(source, "XdndStatus", 1, 0, 0, static_cast<long>(atomOf(d, "XdndActionCopy")));
                    else if (m.message_type == atomOf(d, "XdndDrop"))
                        XConvertSelection(d, atomOf(d, "XdndSelection"), offered, atomOf(d, "TAKEN"), w, CurrentTime);
                } else if (ev.type == SelectionNotify && ev.xselection.property != None) {
                    Atom t = None;
                    int format = 0;
                    unsigned long count = 0, left = 0;
                    unsigned char* data = nullptr;
                    XGetWindowProperty(d, w, atomOf(d, "TAKEN"), 0, 1 << 20, True, AnyPropertyType, &t, &format, &count, &left, &data);
                    if (data) {
                        char* name = XGetAtomName(d, t);
                        type = name;
                        XFree(name);
                        body.assign(reinterpret_cast<const char*>(data), count);
                        XFree(data);
                    }
                    // Done before the answer goes out: the source may end its drag the moment it arrives.
                    done = true;
                    reply(source, "XdndFinished", 1, static_cast<long>(atomOf(d, "XdndActionCopy")), 0, 0);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

// Moves the pointer along a path with the left button held, one point per idle step, then lets go.
struct DragScript : CmObject {
    UController& controller;
    std::deque<UPoint> path;
    DragScript(UController& c, std::deque<UPoint> points) : controller(c), path(std::move(points)) { controller.addIdleListener(this); }
    ~DragScript() override { controller.removeIdleListener(this); }
    int32_t handleMessage(FMessage& message) override
    {
        if (message.getId() != 1000)
            return 0;
        if (path.empty()) {
            controller.setMouseState(controller.getMousePosition(), 0);
        } else {
            controller.setMouseState(path.front(), 1);
            path.pop_front();
        }
        return 0;
    }
};

class DragOutOnX11 : public xtest::X11FrameTest {
protected:
    DragOutOnX11() : X11FrameTest("Drag Out X11 Tests", "OxbeamXDragOut") {}

    int32_t dragOut(UDragPack& pack)
    {
        DragScript script(controller, {UPoint(100, 100), UPoint(640, 440), UPoint(660, 450), UPoint(670, 460), UPoint(670, 460)});
        controller.setMouseState(UPoint(100, 100), 1);
        return pack.doDragDrop();
    }
};

} // namespace

TEST_F(DragOutOnX11, FileListsAndTextReachAnotherClient)
{
    ASSERT_TRUE(frame.create(*system, URect(0, 0, 400, 300)));
    ASSERT_TRUE(frame.show());
    auto* window = new UDocWindow(URect(10, 10, 300, 200), UWindow::kResizable, "Source");
    window->show();
    run(200);

    {
        DropTaker taker;
        UDragPack pack(new FNPath("/home/user/My Song.oxp", 0), window, 0);
        pack.addItem(new FNPath("/home/user/drums.wav", 0));
        EXPECT_EQ(dragOut(pack), UDragPack::kCopied);
        EXPECT_TRUE(taker.done);
        EXPECT_EQ(taker.type, "text/uri-list");
        EXPECT_EQ(taker.body, "file:///home/user/My%20Song.oxp\r\nfile:///home/user/drums.wav\r\n");
    }
    {
        DropTaker taker;
        UDragPack pack(new CmString("Bridge, take 3"), window, 0);
        EXPECT_EQ(dragOut(pack), UDragPack::kCopied);
        EXPECT_TRUE(taker.done);
        EXPECT_EQ(taker.type, "UTF8_STRING");
        EXPECT_EQ(taker.body, "Bridge, take 3");
    }
    // A drag let go over no program takes nothing.
    UDragPack nowhere(new CmString("lost"), window, 0);
    EXPECT_EQ(dragOut(nowhere), UDragPack::kNotDropped);
}
