// Drops from another X client on Xvfb reaching a view of the program: a small client that speaks
// the drag-and-drop protocol drops a file list and then a text on a document window, and the view
// under the pointer receives them as paths and as a string.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "frame/storage/fnpath.h"
#include "platform/registry/registry.h"
#include "platform/window/windowsystem.h"
#include "platform/window/x11display.h"
#include "support/x11frametest.h"
#include "support/xdndsource.h"
#include "support/xtestsupport.h"

namespace {

using xtest::atom;
using xtest::Source;

// Takes every drop and notes what arrived.
struct DropBox : UView {
    std::vector<std::string> paths;
    std::string text;
    explicit DropBox(const URect& frame) : UView(frame, "drop box") {}
    bool onDragEnter(UDragPack*, const UPoint&) override { return true; }
    bool onDragOver(const UPoint&, UDragPack*) override { return true; }
    bool onDrop(const UPoint&, UDragPack* pack) override
    {
        for (int32_t i = 0; i < pack->countItems(); ++i) {
            FRef<CmObject> path = FRef<CmObject>::adopt(pack->getData(UDragPack::kPathData, i, nullptr));
            if (path)
                paths.emplace_back(static_cast<FNPath*>(path.get())->fullPath().getText());
        }
        if (auto* string = static_cast<CmString*>(pack->getObject(0, "CmString")))
            text = string->getText();
        return true;
    }
};

class DropsOnX11 : public xtest::X11FrameTest {
protected:
    DropsOnX11() : X11FrameTest("Drop X11 Tests", "OxbeamXDrops") {}

    void run(int ms, Source* source = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            controller.processMessage();
            if (source)
                source->pump();
        }
    }
    // The other client drags its data onto the frame window at a point of the view and drops.
    void dropOn(Source& source, UView* view)
    {
        UPoint p(20, 20);
        view->localToScreen(p);
        const ::Window target = platform::x11WindowId(*system, frame.getFrameWindow());
        source.send(target, "XdndEnter", 5L << 24, static_cast<long>(atom(source.d, source.type.c_str())), 0, 0);
        source.send(target, "XdndPosition", 0, (long(p.x) << 16) | p.y, CurrentTime,
                    static_cast<long>(atom(source.d, "XdndActionCopy")));
        source.send(target, "XdndDrop", 0, CurrentTime, 0, 0);
        // Until the target answers with XdndFinished (10 s at the most), however long a busy machine
        // takes over the exchange.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!source.finished && std::chrono::steady_clock::now() < end) {
            controller.processMessage();
            source.pump();
        }
        run(100, &source);
    }
};

} // namespace

TEST_F(DropsOnX11, FileListsAndTextFromAnotherClientArrive)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* window = new UDocWindow(URect(40, 40, 340, 240), UWindow::kResizable, "Drops");
    auto* box = new DropBox(URect(10, 10, 200, 150));
    window->addView(box);
    window->show();
    run(200);

    Source files("text/uri-list", "file:///home/user/drums.wav\r\nfile:///home/user/My%20Song.oxp\r\nhttp://x/y\r\n");
    dropOn(files, box);
    EXPECT_TRUE(files.finished);
    EXPECT_EQ(box->paths, (std::vector<std::string>{"/home/user/drums.wav", "/home/user/My Song.oxp"}));

    Source text("UTF8_STRING", "Bridge, take 3");
    dropOn(text, box);
    EXPECT_TRUE(text.finished);
    EXPECT_EQ(box->text, "Bridge, take 3");
}
