// On a real X server (Xvfb): a frameless panel is moved and sized by dragging with the pointer that
// xdotool drives, a shaped panel's outline is what xwininfo reports, and an owner-drawn menu and the
// font menu show; screenshots and the xwininfo report go to the test output folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "frame/gui/controls/upanel.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ufontdesc.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuclient.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uwindowshape.h"
#include "platform/window/menusystem.h"
#include "support/x11frametest.h"
#include "support/xscreen.h"

namespace {

constexpr int32_t kFrameless = UWindow::kPopupKind | UWindow::kResizable | UWindow::kDraggable;

std::string shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool haveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// A number after a label in xwininfo's report, or -99999.
int32_t field(const std::string& report, const std::string& label)
{
    const size_t at = report.find(label);
    return at == std::string::npos ? -99999 : std::atoi(report.c_str() + at + label.size());
}

// The "Window shape extents:" of an xwininfo -shape report, as it stands there.
std::string shapeExtents(const std::string& report)
{
    const std::string label = "Window shape extents:";
    const size_t at = report.find(label);
    if (at == std::string::npos)
        return "";
    size_t start = report.find_first_not_of(' ', at + label.size());
    const size_t end = report.find_first_of(" \n", start);
    return report.substr(start, end - start);
}

// The framework's menu client that, once a menu has shown a few idle turns, photographs it and
// closes it with Escape.
struct MenuCamera : UMenuClient {
    platform::WindowSystem* ws = nullptr;
    const char* file = nullptr;
    int32_t w = 0, h = 0;
    int32_t turns = 0;
    bool written = false;
    std::unique_ptr<platform::DrawSurface> shot; // what was photographed
    void menuIdle() override
    {
        ws->presentAll();
        if (++turns == 3)
            press(0xff54); // down: the first entry is highlighted in the picture
        if (turns < 8)
            return;
        if (turns == 8) {
            shot = xtest::photographScreen(file, 0, 0, w, h);
            written = shot != nullptr;
        }
        press(0xff1b);
    }
    void press(uint32_t keySym)
    {
        platform::RawInput key;
        key.kind = platform::RawInput::Kind::KeyDown;
        key.keySym = keySym;
        ws->deliverInput(key);
        key.kind = platform::RawInput::Kind::KeyUp;
        ws->deliverInput(key);
    }
};

class PanelsOnX11 : public xtest::X11FrameTest {
protected:
    PanelsOnX11() : X11FrameTest("Panel X Tests", "OxbeamXPanels") {}
    void showFrame()
    {
        ASSERT_TRUE(frame.create(*system, URect(0, 0, 900, 650)));
        ASSERT_TRUE(frame.show());
        run(300);
    }
    std::string info(const char* name, const char* options = "")
    {
        return shell(std::string("xwininfo ") + options + " -name '" + name + "' 2>&1");
    }
    // Runs the xdotool steps to their end while the loop handles what they do (20 s at the most),
    // however long a busy machine takes over them; then lets the loop settle.
    void drive(const std::string& steps)
    {
        const std::string command = "xdotool " + steps + " >/dev/null 2>&1";
        auto done = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
               std::chrono::steady_clock::now() < end) {
            system->backend().pump();
            controller.processMessage();
        }
        run(300);
    }
};

} // namespace

TEST_F(PanelsOnX11, AFramelessPanelIsMovedAndSizedByDragging)
{
    if (!haveTool("xdotool") || !haveTool("xwininfo"))
        SKIP_FOR_MISSING_TOOL() << "xdotool and xwininfo";
    showFrame();
    auto* panel = new UPanel(URect(100, 100, 300, 250), kFrameless, "Floating panel");
    panel->show();
    run(300);
    std::string before = info("Floating panel");
    const int32_t x0 = field(before, "Absolute upper-left X:"), y0 = field(before, "Absolute upper-left Y:");
    ASSERT_GT(x0, -99999) << before;

    // Dragging the middle moves it.
    drive("mousemove " + std::to_string(x0 + 100) + " " + std::to_string(y0 + 75) +
          " sleep 0.3 mousedown 1 sleep 0.3 mousemove " + std::to_string(x0 + 130) + " " + std::to_string(y0 + 95) +
          " sleep 0.3 mousemove " + std::to_string(x0 + 140) + " " + std::to_string(y0 + 105) +
          " sleep 0.3 mouseup 1");
    std::string moved = info("Floating panel");
    EXPECT_EQ(field(moved, "Absolute upper-left X:"), x0 + 40) << moved;
    EXPECT_EQ(field(moved, "Absolute upper-left Y:"), y0 + 30) << moved;
    const int32_t width = field(moved, "Width:"), height = field(moved, "Height:");

    // Dragging 2 pixels inside the bottom right corner sizes it.
    const int32_t cx = x0 + 40 + width - 2, cy = y0 + 30 + height - 2;
    drive("mousemove " + std::to_string(cx) + " " + std::to_string(cy) +
          " sleep 0.3 mousedown 1 sleep 0.3 mousemove " + std::to_string(cx + 30) + " " + std::to_string(cy + 20) +
          " sleep 0.3 mousemove " + std::to_string(cx + 60) + " " + std::to_string(cy + 40) +
          " sleep 0.3 mouseup 1");
    std::string sized = info("Floating panel");
    EXPECT_EQ(field(sized, "Width:"), width + 60) << sized;
    EXPECT_EQ(field(sized, "Height:"), height + 40) << sized;
    EXPECT_EQ(field(sized, "Absolute upper-left X:"), x0 + 40) << sized;
    EXPECT_EQ(panel->getClientRect().getWidth(), width + 60);
    EXPECT_TRUE(xtest::photographScreen("panel-dragged.png", 0, 0, 700, 560));
    panel->close();
}

TEST_F(PanelsOnX11, AShapedPanelsOutlineIsWhatTheServerReports)
{
    if (!haveTool("xwininfo"))
        SKIP_FOR_MISSING_TOOL() << "xwininfo";
    showFrame();
    auto* panel = new UPanel(URect(300, 120, 500, 270), UPanel::kToolStyle, "Shaped panel");
    panel->show();
    run(300);
    // The window less a 10-pixel margin and less its lower right quarter.
    const int32_t w = panel->getSize().getWidth(), h = panel->getSize().getHeight();
    auto* shape = new URegion(URect(10, 10, w - 10, h - 10));
    auto* corner = new URegion(URect(w / 2, h / 2, w, h));
    shape->combine(corner, URegion::kDiff);
    corner->release();
    panel->setShape(shape);
    shape->release();
    run(300);

    const std::string report = info("Shaped panel", "-shape");
    std::ofstream((xtest::outputFolder() / "shaped-panel-xwininfo.txt").string()) << report;
    EXPECT_EQ(field(report, "Width:"), w) << report;
    // The window's shape extents ("WxH+X+Y") lie 10 pixels inside the window.
    EXPECT_EQ(shapeExtents(report), std::to_string(w - 20) + "x" + std::to_string(h - 20) + "+10+10") << report;
    EXPECT_TRUE(xtest::photographScreen("shaped-panel.png", 0, 0, 700, 500));

    // No shape: the window is its own rectangle again.
    panel->setShape(nullptr);
    run(200);
    const std::string plain = info("Shaped panel", "-shape");
    EXPECT_NE(plain.find("No window shape defined"), std::string::npos) << plain;
    panel->close();
}

TEST_F(PanelsOnX11, OwnerDrawnMenuAndFontMenuShow)
{
    showFrame();
    MenuCamera camera;
    camera.ws = system.get();
    platform::MenuClient* previous = platform::MenuSystem::get().getClient();
    platform::WindowSystem* previousSystem = platform::MenuSystem::get().getWindowSystem();
    platform::MenuSystem::get().attach(system.get());
    platform::MenuSystem::get().setClient(&camera);

    auto* icon = new UBitmap(UPoint(16, 16));
    icon->getHandle()->fillRect({0, 0, 16, 16}, 0x2F7D32);
    icon->getHandle()->fillRect({4, 4, 12, 12}, 0xF2C14E);
    auto* menu = new UMenu("Edit", UMenu::kOwnerDrawn);
    UKeyCode key;
    key.set('X', 0, UKeyCode::kCtrl);
    menu->addItem("Cut", 1, nullptr, icon)->setKey(key);
    key.set('C', 0, UKeyCode::kCtrl);
    menu->addItem("Copy", 2)->setKey(key);
    menu->addItem("Snap to Grid", 3)->setChecked(true);
    menu->addItem("~-~");
    UMenuItem* paste = menu->addItem("Paste Special", 4);
    paste->setEnabled(false);
    auto* sub = new UMenu("More", UMenu::kOwnerDrawn);
    sub->addItem("First", 5);
    menu->addItem("Default Action", 6);
    menu->addSubMenu(sub);
    camera.file = "owner-drawn-menu.png";
    camera.w = 420;
    camera.h = 320;
    menu->popup(UPoint(120, 90), -1, nullptr, 6);
    EXPECT_TRUE(camera.written);
    if (camera.shot) {
        // The owner-drawn entry shows its icon: the yellow square inside the green one.
        EXPECT_GE(xtest::countPixels(*camera.shot, camera.shot->getBounds(), 0xF2C14E), 8 * 8);
        EXPECT_GE(xtest::countPixels(*camera.shot, camera.shot->getBounds(), 0x2F7D32), 16 * 16 - 8 * 8);
    }
    menu->release();
    icon->release();

    auto* fonts = new UMenu("Text Font");
    auto* receiver = new UView(URect(0, 0, 1, 1), "font receiver");
    ASSERT_TRUE(getFontList()->fillMenu(fonts, receiver));
    EXPECT_GT(fonts->countItems(), 2);
    camera.turns = 0;
    camera.written = false;
    camera.file = "font-menu.png";
    camera.w = 500;
    camera.h = 640;
    fonts->popup(UPoint(140, 60));
    EXPECT_TRUE(camera.written);
    fonts->release();
    receiver->release();
    platform::MenuSystem::get().setClient(previous);
    platform::MenuSystem::get().attach(previousSystem);
}
