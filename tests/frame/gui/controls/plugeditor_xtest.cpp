// On a real X server (Xvfb): the test editor module, loaded through the module loader, draws its own
// view into the native X11 child window of a plug-in view inside a panel, beside a preference page
// whose controls are bound to the plug-in's parameters; the picture goes to the test output folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fmodule.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/upanel.h"
#include "frame/gui/controls/uplugview.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/skinned/uslider.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uplugskindelegate.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uvalue.h"
#include "platform/window/x11display.h"
#include "support/x11frametest.h"
#include "support/xscreen.h"

namespace {

class PlugEditorOnX11 : public xtest::X11FrameTest {
protected:
    PlugEditorOnX11() : X11FrameTest("Plug Editor X Tests", "OxbeamXPlugEditor") {}
};

} // namespace

TEST_F(PlugEditorOnX11, TheEditorDrawsInItsChildWindowBesideItsPreferencePage)
{
    ASSERT_TRUE(frame.create(*system, URect(0, 0, 700, 420)));
    ASSERT_TRUE(frame.show());
    run(200);

    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(OXBEAM_TEST_EDITOR, FPath::kFile));
    FRef<FModule> module = FRef<FModule>::adopt(new FModule(path.get()));
    CmPlugFactoryInterface* factory = module->getFactory();
    ASSERT_NE(factory, nullptr) << module->getLoadError().getText();
    auto takeLog = reinterpret_cast<const char* (*)()>(module->getProcAddress("TestEditorTakeLog"));
    ASSERT_NE(takeLog, nullptr);
    CmPlugClassInfo info{};
    ASSERT_EQ(factory->getClassInfo(0, &info), cmresult::kOk);
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, kCmEditorDescriptionIID.data(), &object), cmresult::kOk);
    auto* editor = static_cast<CmEditorDescriptionInterface*>(object);
    CmPlugControllerInterface* controller = nullptr;
    editor->getController("editor", &controller);
    editor->release();
    ASSERT_NE(controller, nullptr);
    module->retainInstance(nullptr);
    auto* delegate = new UPlugSkinDelegate(controller, module.get());
    controller->release();

    auto* panel = new UPanel(URect(40, 40, 640, 340), 0, "Knob Editor");
    // The plug-in's own view, in the place its description names.
    UIViewTemplate scope("Scope", nullptr);
    scope.setAttribute("rect", "10,10,320,260");
    auto* view = fCast<UPlugView>(delegate->createView(&scope, nullptr));
    ASSERT_NE(view, nullptr);
    panel->addView(view);
    // The preference page: host controls bound to the plug-in's parameters through the delegate.
    auto* page = new UFrame(URect(340, 10, 590, 160), 3, "Knob Editor");
    page->addView(new USlider(URect(10, 10, 220, 30), 0, delegate->getValue("Gain")));
    page->addView(new UTextDisplay(URect(10, 40, 220, 60), 0, delegate->getValue("Gain"), "Gain", -1));
    page->addView(new UTextDisplay(URect(10, 70, 220, 90), 0, delegate->getValue("Mode"), "Mode", -1));
    panel->addView(page);
    delegate->getValue("Gain")->setValue(64);
    panel->show();
    run(500);

    ASSERT_TRUE(view->hasChildWindow());
    EXPECT_NE(view->getChildWindow().display, nullptr);
    const std::string log = takeLog();
    EXPECT_NE(log.find("attached x11"), std::string::npos) << log;
    EXPECT_NE(log.find("idle"), std::string::npos) << log;

    // The child window is a real X11 child of the native window that shows the panel, over the view.
    Display* peer = XOpenDisplay(xtest::displayName().c_str());
    ASSERT_NE(peer, nullptr);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    ASSERT_TRUE(XQueryTree(peer, view->getChildWindow().id, &root, &parent, &children, &count));
    if (children)
        XFree(children);
    const auto panelHandle = static_cast<platform::WindowHandle>(panel->getLayerWindow());
    EXPECT_EQ(parent, platform::x11WindowId(*system, system->getTopLevel(panelHandle)));
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer, view->getChildWindow().id, &attributes);
    EXPECT_EQ(attributes.width, 320);
    EXPECT_EQ(attributes.height, 260);
    int x = 0, y = 0;
    ::Window ignored = 0;
    XTranslateCoordinates(peer, view->getChildWindow().id, root, 0, 0, &x, &y, &ignored);
    XCloseDisplay(peer);

    auto shot = xtest::photographScreen("plug-editor.png", 0, 0, 700, 420);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getPixel(x + 3, y + 30) & 0xFFFFFF, 0x10233Au); // the plug-in's own paint, not the host's

    // Closing the panel removes the view: the plug-in hears it before its window goes.
    panel->close();
    run(100);
    EXPECT_NE(std::string(takeLog()).find("removed"), std::string::npos);
    delegate->release();
}
