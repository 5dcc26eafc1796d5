// The windows browser, the threads panel and a link view on a real X server (Xvfb), written as PNG
// screenshots for a person to look at.
#include <gtest/gtest.h>

#include "frame/base/fthread.h"
#include "frame/base/fthreadlist.h"
#include "frame/graphed/app/gwindowsbrowser.h"
#include "frame/graphed/app/ulinkview.h"
#include "frame/graphed/app/uthreadspanel.h"
#include "frame/gui/controls/upanel.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {
class BrowsersOnX11 : public xtest::X11FrameTest {
protected:
    BrowsersOnX11() : X11FrameTest("Browsers X11 Tests", "OxbeamXBrowsers") {}
};

// Keeps one processor busy until it is stopped, under a name the panel shows.
class BusyThread : public FThread {
public:
    ~BusyThread() override { kill(); }
    const char* getName() const override { return "Busy Worker"; }
    int32_t run() override
    {
        volatile uint64_t sink = 0;
        while (!isCancelRequested())
            sink = sink + 1;
        return 0;
    }
};
} // namespace

TEST_F(BrowsersOnX11, TheWindowsBrowserTheThreadsPanelAndALinkAreDrawn)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto open = [](const URect& rect, const char* name) {
        auto* window = new UDocWindow(rect, 0x1 | 0x4 | 0x8, name);
        window->show();
        return window;
    };
    UDocWindow* song = open(URect(20, 20, 320, 220), "Song");
    auto* editor = new UDocWindow(URect(60, 60, 300, 200), 0x1 | 0x4 | 0x8, "Key Editor");
    song->addChildWindow(editor);
    editor->show();
    open(URect(80, 80, 380, 280), "Mixer");

    auto* browser = new GWindowsBrowserWindow();
    run(400);
    auto shot = system->readPixels(browser->getLayerWindow());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->writePng((xtest::outputFolder() / "windows-browser.png").c_str()));
    browser->onCloseRequest();

    FThreadList list("GUI");
    BusyThread busy;
    ASSERT_TRUE(busy.start());
    UThreadsPanel::toggle();
    UWindow* panel = desktop->findWindow("UThreadsPanel", nullptr);
    ASSERT_NE(panel, nullptr);
    run(600); // the idle steps measure every 100 ms
    auto panelShot = system->readPixels(panel->getLayerWindow());
    ASSERT_TRUE(panelShot);
    EXPECT_TRUE(panelShot->writePng((xtest::outputFolder() / "threads-panel.png").c_str()));
    UThreadsPanel::toggle();
    busy.kill();

    auto* links = new UPanel(URect(100, 100, 320, 160), 0x22D2, "Links");
    links->addView(ULinkView::create(URect(10, 10, 20, 20), "Quillmark on the web", "https://example.org/"));
    links->addView(ULinkView::create(URect(10, 34, 20, 44), "Write to support", "mailto:support@example.org"));
    links->show();
    run(300);
    auto linkShot = system->readPixels(links->getLayerWindow());
    ASSERT_TRUE(linkShot);
    EXPECT_TRUE(linkShot->writePng((xtest::outputFolder() / "link-views.png").c_str()));
    links->onCloseRequest();
}
