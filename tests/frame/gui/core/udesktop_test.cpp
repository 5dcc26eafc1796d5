// The desktop: planes and front windows, monitors and screen bounds, centring, finding windows by
// handle, name, class and model, and closing them all.
#include "collect/cmlinkedlist.h"
#include "frame/gui/core/ubaseview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/udialogwindow.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"
#include "windowtestsupport.h"

using Desktop = WindowTest;

TEST_F(Desktop, NewWindowsBecomeFrontOfTheirPlaneAndPlanesReorder)
{
    EXPECT_EQ(desktop->getFrontNormalWindow(), nullptr);
    EXPECT_EQ(UDesktop::getFrontWindow(), nullptr);
    UDocWindow* a = open(URect(10, 10, 200, 200), "a");
    UDocWindow* b = open(URect(20, 20, 200, 200), "b");
    EXPECT_EQ(desktop->getNormalPlane()->getWindows(), (std::vector<UWindow*>{b, a}));
    EXPECT_EQ(UDesktop::getFrontWindow(), b);
    EXPECT_EQ(desktop->getActiveWindow(), b);
    EXPECT_EQ(desktop->countWindows(), 2);

    UWindowPlane* plane = desktop->getNormalPlane();
    EXPECT_TRUE(plane->bringViewToFront(a));
    EXPECT_EQ(plane->getFrontWindow(), a);
    EXPECT_TRUE(plane->sendViewToBack(a));
    EXPECT_EQ(plane->getBackWindow(), a);
    // A window that is not in the plane changes nothing, and the answer is still true.
    EXPECT_TRUE(desktop->getPanelPlane()->bringViewToFront(a));
    EXPECT_TRUE(desktop->getPanelPlane()->sendViewToBack(a));
    EXPECT_FALSE(desktop->getPanelPlane()->hasWindow(a));
    EXPECT_EQ(desktop->getFrontPanelWindow(), nullptr);
    EXPECT_EQ(desktop->getBackPanel(), nullptr);

    // Activating the back window brings it to the front; closing the front activates the next.
    EXPECT_TRUE(a->onActivate());
    EXPECT_EQ(plane->getFrontWindow(), a);
    a->close();
    EXPECT_EQ(plane->getWindows(), (std::vector<UWindow*>{b}));
    EXPECT_EQ(desktop->getActiveWindow(), b);
}

namespace {
struct TestDialog : UDialogWindow {
    TestDialog() : UDialogWindow(URect(0, 0, 120, 60), "dialog") {}
    void onDialogMouseDown(const UPoint&) override {}
};
} // namespace

TEST_F(Desktop, DialogsAreInTheNormalPlaneAndCanBeItsFrontWindow)
{
    UDocWindow* doc = open(URect(10, 10, 200, 200), "doc");
    auto* dialog = new TestDialog;
    EXPECT_EQ(UDesktop::planeOf(doc), UDesktop::kNormalPlane);
    EXPECT_EQ(UDesktop::planeOf(dialog), UDesktop::kNormalPlane);
    EXPECT_TRUE(desktop->addToPlane(UDesktop::kNormalPlane, dialog));
    EXPECT_TRUE(dialog->isFrontWindow());
    EXPECT_TRUE(doc->bringToFront());
    EXPECT_FALSE(dialog->isFrontWindow());
    EXPECT_TRUE(dialog->bringToFront());
    EXPECT_TRUE(dialog->isFrontWindow());
    dialog->close();
}

TEST_F(Desktop, MonitorsAndScreenBounds)
{
    // One monitor: from (0, 0), without the task bar.
    EXPECT_TRUE(UDesktop::getScreenBounds().isEqual(URect(0, 0, 1024, 728)));
    EXPECT_EQ(desktop->getMonitorAt(UPoint(5000, 5000)), 0);

    // Two side by side, the primary on the right: the bounds start at the virtual origin.
    UDesktop::setMonitors({{URect(-1280, 0, 0, 1024), URect(-1280, 0, 0, 1000), false},
                           {URect(0, 0, 1024, 768), URect(0, 0, 1024, 728), true}});
    EXPECT_EQ(desktop->countMonitors(), 2);
    EXPECT_TRUE(UDesktop::getScreenBounds().isEqual(URect(-1280, 0, 1024, 1024)));
    EXPECT_EQ(desktop->getPrimaryMonitor(), 1);
    EXPECT_EQ(desktop->getMonitorAt(UPoint(-10, 10)), 0);
    EXPECT_EQ(desktop->getMonitorAt(UPoint(10, 10)), 1);
    URect r;
    EXPECT_TRUE(desktop->getMonitorRect(0, r, true));
    EXPECT_TRUE(r.isEqual(URect(-1280, 0, 0, 1000)));
    EXPECT_TRUE(desktop->getMonitorRect(7, r, false)); // no such monitor: the desktop's bounds
    EXPECT_TRUE(r.isEqual(desktop->getSize()));
    // With two monitors a rectangle is centred on the primary one, without the 30-pixel margin.
    URect big(0, 0, 2000, 100);
    desktop->centerRect(big);
    EXPECT_TRUE(big.isEqual(URect(-488, 334, 1512, 434)));
}

TEST_F(Desktop, CentringKeepsThirtyPixelsFromTheTopLeftOfTheFrame)
{
    const struct {
        URect in, out;
    } cases[] = {
        {URect(0, 0, 200, 100), URect(300, 250, 500, 350)},
        {URect(0, 0, 1000, 700), URect(30, 30, 1030, 730)}, // larger than the frame's client area
    };
    for (const auto& c : cases) {
        URect r(c.in);
        desktop->centerRect(r);
        EXPECT_TRUE(r.isEqual(c.out)) << r.left << "," << r.top;
    }
}

namespace {
// A document window that shows one model: it answers the model comparison with `answer`.
struct ModelWindow : UDocWindow {
    CmObject* model;
    int32_t answer;
    ModelWindow(CmObject* model, int32_t answer, const char* name)
        : UDocWindow(URect(0, 0, 100, 100), 0, name), model(model), answer(answer)
    {
    }
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("ModelCompare"))
            return message.getObject("Model") == model ? answer : 0;
        return UDocWindow::handleMessage(message);
    }
};
} // namespace

TEST_F(Desktop, FindsWindowsByHandleNameClassAndModel)
{
    CmObject song, other;
    auto* shows = new ModelWindow(&song, 1, "Song");
    auto* maybe = new ModelWindow(&song, 2, "Maybe"); // front-most, but 2 is not a match
    RecordingController controller;
    maybe->setController(&controller);

    EXPECT_EQ(desktop->findWindow(nullptr, &song), shows);
    EXPECT_EQ(desktop->findWindow("UPanel", &song), nullptr);
    EXPECT_EQ(desktop->findWindow(nullptr, &other), nullptr);
    EXPECT_EQ(desktop->findWindow("UDocWindow", nullptr), maybe);
    EXPECT_EQ(desktop->findWindowWithName("Song"), shows);
    EXPECT_EQ(desktop->findWindowWithName("None"), nullptr);
    EXPECT_EQ(desktop->findWindowByName("UDocWindow"), maybe); // the settings name
    EXPECT_EQ(desktop->findWindowForModel(&controller), maybe);
    EXPECT_EQ(desktop->findWindowByHWND(shows->getHWND()), shows);
    EXPECT_EQ(desktop->findWindowByHWND(0), nullptr);

    CmLinkedList found;
    desktop->collectWindowsForModel(nullptr, found, &song);
    EXPECT_EQ(found.getCount(), 1);
    CmLinkedList all;
    desktop->collectWindows(nullptr, all);
    EXPECT_EQ(all.getCount(), 2);

    // A closed window's handle finds nothing, even before anything reuses memory.
    const intptr_t handle = shows->getHWND();
    shows->close();
    EXPECT_EQ(desktop->findWindowByHWND(handle), nullptr);
    EXPECT_EQ(UWindow::fromHandle(handle), nullptr);
    maybe->setController(nullptr);
}

TEST_F(Desktop, FindsWindowsByClassObjectOfTheWindowOrItsFirstView)
{
    CmObject song, take;
    auto* shows = new ModelWindow(&song, 1, "Song");
    auto* framed = new ModelWindow(&take, 1, "Take");
    framed->addView(new UBaseView(URect(0, 0, 50, 50), 0, "Base"));

    EXPECT_EQ(desktop->findWindow<UDocWindow>(&song), shows);
    EXPECT_EQ(desktop->findWindow<UDialogWindow>(&song), nullptr);
    // The first view's class counts as the window's.
    EXPECT_EQ(desktop->findWindow<UBaseView>(&take), framed);
    EXPECT_EQ(desktop->findWindow<UBaseView>(&song), nullptr);
    EXPECT_EQ(desktop->findWindow<UBaseView>(nullptr), framed);
    // A class above every window finds the front one; an unrelated one finds none.
    EXPECT_EQ(desktop->findWindow<UWindow>(nullptr), framed);
    EXPECT_EQ(desktop->findWindow<UDialogWindow>(nullptr), nullptr);
    EXPECT_TRUE(desktop->closeAllWindows());
}

TEST_F(Desktop, ClosingByClassAndClosingEverything)
{
    EXPECT_FALSE(desktop->closeWindowsOfClass("UDocWindow"));
    open(URect(0, 0, 100, 100), "a");
    open(URect(0, 0, 100, 100), "b");
    EXPECT_TRUE(desktop->closeWindowsOfClass("UDocWindow"));
    EXPECT_EQ(desktop->countWindows(), 0);

    open(URect(0, 0, 100, 100), "c");
    open(URect(0, 0, 100, 100), "d");
    EXPECT_TRUE(desktop->closeAllWindows());
    EXPECT_EQ(desktop->countWindows(), 0);
}

namespace {
// A window whose close forgets to leave its plane.
struct StickyWindow : UDocWindow {
    int closes = 0;
    StickyWindow() : UDocWindow(URect(0, 0, 100, 100), 0, "sticky") {}
    bool close() override
    {
        ++closes;
        return true;
    }
};
} // namespace

TEST_F(Desktop, ClosingEverythingEndsEvenWhenACloseLeavesTheWindowListed)
{
    auto* sticky = new StickyWindow;
    EXPECT_TRUE(desktop->closeAllWindows());
    EXPECT_EQ(sticky->closes, 1);
    EXPECT_EQ(desktop->countWindows(), 0);
    sticky->release();
}

TEST_F(Desktop, ClosingEverythingWaitsForAModalWindow)
{
    UDocWindow* modal = open(URect(0, 0, 100, 100), "modal");
    desktop->getNormalPlane()->removeView(modal);
    desktop->addToPlane(UDesktop::kModalPlane, modal);
    open(URect(0, 0, 100, 100), "doc");
    EXPECT_FALSE(desktop->closeAllWindows());
    EXPECT_EQ(desktop->countWindows(), 2);
    UWindow::setCloseDuringModal(true);
    EXPECT_TRUE(desktop->closeAllWindows());
    UWindow::setCloseDuringModal(false);
    EXPECT_EQ(desktop->countWindows(), 0);
}

TEST_F(Desktop, ControllerSeesThePlanesThroughTheDesktopSite)
{
    UController controller;
    UDesktopSite site;
    controller.setSite(&site);
    UDocWindow* doc = open(URect(0, 0, 100, 100), "doc");
    UDocWindow* dialog = open(URect(0, 0, 100, 100), "dialog");
    EXPECT_EQ(site.getFrontWindow(), dialog);
    EXPECT_EQ(controller.getActiveWindow(), dialog);

    controller.beginModalWindow(dialog);
    EXPECT_EQ(site.getFrontModalWindow(), dialog);
    EXPECT_FALSE(doc->onCloseRequest()); // no closing while a window is modal
    EXPECT_FALSE(desktop->closeAllWindows());
    controller.endModalWindow(dialog);
    EXPECT_EQ(site.getFrontModalWindow(), nullptr);
    EXPECT_TRUE(site.closeAllWindows());
    EXPECT_EQ(desktop->countWindows(), 0);
    controller.setSite(nullptr);
}

TEST_F(Desktop, MonitorsComeFromTheWindowLayer)
{
    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createHeadless();
    system->headless()->setMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                                     {{1920, -200, 3200, 824}, {1920, -200, 3200, 824}, false}});
    UDesktop::readMonitors(*system);
    EXPECT_EQ(desktop->countMonitors(), 2);
    EXPECT_EQ(desktop->getPrimaryMonitor(), 0);
    EXPECT_TRUE(UDesktop::getScreenBounds().isEqual(URect(0, -200, 3200, 1080)));
    EXPECT_EQ(desktop->getMonitorAt(UPoint(2000, -100)), 1);
}

// The desktop keeps the active window; the controller reads and changes that one through its site.
TEST_F(Desktop, TheActiveWindowIsKeptInOnePlace)
{
    UController controller;
    UDocWindow* first = open(URect(10, 10, 200, 150), "first");
    UDocWindow* second = open(URect(30, 30, 220, 170), "second");
    EXPECT_EQ(desktop->getActiveWindow(), second);
    EXPECT_EQ(controller.getActiveWindow(), second);

    controller.setActiveWindow(first, true);
    EXPECT_EQ(desktop->getActiveWindow(), first);
    EXPECT_FALSE(second->isHilited()) << "the old one lost the active look";

    desktop->setActiveWindow(second, true);
    EXPECT_EQ(controller.getActiveWindow(), second);

    // Closing the active window leaves neither of them pointing at it.
    second->onCloseRequest();
    EXPECT_NE(desktop->getActiveWindow(), second);
    EXPECT_EQ(controller.getActiveWindow(), desktop->getActiveWindow());
    controller.forgetView(first);
    EXPECT_EQ(controller.getActiveWindow(), nullptr);
    EXPECT_EQ(desktop->getActiveWindow(), nullptr);
}
