// Menus on a real X server (Xvfb): an open menu of a window's bar and a popup menu show on the
// screen; screenshots of both are written to the test output folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"
#include "support/xtestsupport.h"

using namespace platform;

namespace {

// Once the menu has shown for a few idle turns, photographs the screen from a second connection
// and presses Escape through the layer.
struct Photographer : MenuClient {
    WindowSystem* ws = nullptr;
    Display* peer = nullptr;
    std::string file;
    int32_t turns = 0;
    int32_t highlighted = 0; // pixels of the selection colour seen on the server below the bar
    bool written = false;

    void menuIdle() override
    {
        ws->presentAll();
        if (++turns == 2)
            press(0xff54); // down: an entry is selected in the picture
        if (turns < 6)
            return;
        if (turns == 6)
            shoot();
        press(0xff1b);
    }

    void press(uint32_t keySym)
    {
        RawInput key;
        key.kind = RawInput::Kind::KeyDown;
        key.keySym = keySym;
        ws->deliverInput(key);
        key.kind = RawInput::Kind::KeyUp;
        ws->deliverInput(key);
    }

    void shoot()
    {
        constexpr int32_t width = 520, height = 360;
        XSync(peer, False);
        XImage* image = XGetImage(peer, DefaultRootWindow(peer), 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return;
        DrawSurface shot(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
                shot.setPixel(x, y, pixel);
                highlighted += y >= 40 && pixel == 0x3399FF;
            }
        XDestroyImage(image);
        written = shot.writePng((xtest::outputFolder() / file).c_str());
    }
};

class X11Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        // Xvfb resets when its last client leaves, and refuses connections meanwhile: one connection
        // stays open until the process ends, so the server never resets between tests.
        static Display* keeper = XOpenDisplay(xtest::displayName().c_str());
        ASSERT_TRUE(keeper);
        ws = WindowSystem::createX11(xtest::displayName().c_str());
        ASSERT_TRUE(ws);
        peer = XOpenDisplay(xtest::displayName().c_str());
        ASSERT_TRUE(peer);
        menus.attach(ws.get());
        menus.setClient(&camera);
        camera.ws = ws.get();
        camera.peer = peer;

        WindowDesc desc;
        desc.rect = {20, 20, 500, 340};
        desc.title = "Menus";
        window = ws->createWindow(desc);
        ws->getSurface(window)->fillRect({0, 0, 480, 320}, 0xFFFFFF);
        ws->showWindow(window, true);
    }
    void TearDown() override
    {
        menus.attach(nullptr);
        if (peer)
            XCloseDisplay(peer);
    }

    MenuHandle build(std::initializer_list<const char*> texts)
    {
        const MenuHandle menu = menus.createPopupMenu();
        uint32_t id = 1;
        for (const char* text : texts) {
            MenuItem item;
            item.text = text;
            item.id = id++;
            if (item.text == "-")
                item.flags = MenuSeparator;
            menus.insertItem(menu, -1, item);
        }
        return menu;
    }

    std::unique_ptr<WindowSystem> ws;
    Display* peer = nullptr;
    MenuSystem menus;
    Photographer camera;
    WindowHandle window = 0;
};

TEST_F(X11Menus, AnOpenMenuOfTheBarShowsOnTheServer)
{
    const MenuHandle file = build({"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "&Save\tCtrl+S", "E&xit"});
    menus.setItemFlags(file, 3, MenuGrayed, true);
    const MenuHandle bar = menus.createMenuBar();
    MenuItem title;
    title.text = "&File";
    title.subMenu = file;
    menus.insertItem(bar, -1, title);
    title.text = "&Edit";
    title.subMenu = build({"&Undo"});
    menus.insertItem(bar, -1, title);
    ASSERT_TRUE(menus.setWindowMenuBar(window, bar));

    camera.file = "menubar-menu.png";
    EXPECT_TRUE(menus.trackMenuBar(window, 0, true));
    EXPECT_TRUE(camera.written);
    EXPECT_GT(camera.highlighted, 100); // the selected entry of the open menu, above the window
}

TEST_F(X11Menus, APopupMenuShowsOnTheServer)
{
    const MenuHandle menu = build({"Cu&t", "&Copy", "&Paste", "-", "Select &All"});
    menus.setItemFlags(menu, 1, MenuChecked, true);
    menus.setDefaultItem(menu, 2);
    camera.file = "popup-menu.png";
    EXPECT_EQ(menus.trackPopup(menu, 120, 90), 0u);
    EXPECT_TRUE(camera.written);
    EXPECT_GT(camera.highlighted, 100); // the selected entry
}

} // namespace
