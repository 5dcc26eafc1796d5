// Tests of the frame's main menu bar: File and Edit with their commands and keys, the Window menu
// listing the document windows, and the client area below the bar.
#include <gtest/gtest.h>

#include <string>

#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uwindowmenu.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"
#include "windowtestsupport.h"

namespace {

class FrameMenuBar : public WindowTest {
protected:
    void TearDown() override
    {
        desktop->closeAllWindows();
        controller.setMenuBar(nullptr);
        platform::MenuSystem::get().attach(nullptr);
        WindowTest::TearDown();
    }
    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createHeadless();
    GCommandManager manager;
    UController controller;
};

TEST_F(FrameMenuBar, TheFrameShowsFileEditAndWindowWithTheCommandsAndTheirKeys)
{
    manager.newCommand("File", "Save", nullptr);
    manager.newCommand("Edit", "Cut", nullptr);
    manager.addKeyCommand("File", "Save", UKeyCode{'s', 0, UKeyCode::kCtrl});

    UFrameWindow frame("MenuApp");
    EXPECT_FALSE(frame.createMenuBar(controller)) << "no frame yet";
    ASSERT_TRUE(frame.create(*system, URect(0, 0, 1024, 768)));
    ASSERT_TRUE(frame.show());
    ASSERT_TRUE(frame.createMenuBar(controller));

    UMenuBar* bar = controller.getMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(platform::MenuSystem::get().getWindowMenuBar(frame.getFrameWindow()), bar->getHMENU());
    ASSERT_EQ(bar->countMenus(), 3);
    EXPECT_STREQ(bar->getMenu(0)->getTitle().getText(), "File");
    EXPECT_STREQ(bar->getMenu(1)->getTitle().getText(), "Edit");
    EXPECT_NE(UWindowMenu::find(bar), nullptr);
    UMenuItem* save = bar->getMenu(0)->getItem(0);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->getReceiver(), manager.findCommand("File", "Save"));
    EXPECT_EQ(UMenuItem::keyText(save->getKey()), "Ctrl+S");
    EXPECT_STREQ(bar->getMenu(1)->getItem(0)->getText().getText(), "Cut");

    // The client area starts below the bar's strip.
    const platform::PixelRect client = system->getWindowRect(frame.getClientWindow());
    const platform::PixelRect frameClient = system->getClientRect(frame.getFrameWindow());
    EXPECT_EQ(client.bottom - client.top, frameClient.bottom - frameClient.top - platform::MenuSystem::kMenuHeight);

    // A document window opened now is listed in the Window menu.
    UDocWindow* doc = open(URect(10, 10, 200, 150), "Arrangement");
    UWindowMenu* windows = UWindowMenu::find(bar);
    ASSERT_EQ(windows->countEntries(), 1);
    EXPECT_STREQ(windows->getItem(windows->getFixedCount())->getText().getText(), "Arrangement");
    doc->close();
    EXPECT_EQ(windows->countEntries(), 0);
    controller.setMenuBar(nullptr);
    frame.saveAndDestroy();
}

} // namespace
