// Tests of the Window menu: its commands, the list of windows with owned windows under their
// owners, the overflow beyond ten entries, and closing, minimising and restoring through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uwindowmenu.h"
#include "windowtestsupport.h"

namespace {

// A document window that refuses to close.
struct StubbornWindow : UDocWindow {
    StubbornWindow() : UDocWindow(URect(0, 0, 100, 100), 0, "stubborn") { show(); }
    bool onCloseRequest() override { return false; }
};

class WindowMenuTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        bar = new UMenuBar;
        ASSERT_TRUE(UWindowMenu::createWindowMenu(bar, false));
        menu = UWindowMenu::find(bar);
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override
    {
        bar->release();
        WindowTest::TearDown();
    }
    // Opens a window and lists it.
    UDocWindow* add(const std::string& name, UWindow* owner = nullptr)
    {
        UDocWindow* window = open(URect(0, 0, 100, 100), name.c_str());
        if (owner)
            owner->addChildWindow(window);
        UWindowMenu::addWindow(bar, window);
        return window;
    }
    // The texts of the window entries, in menu order.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> texts;
        for (int32_t i = menu->getFixedCount(); i < menu->countItems(); ++i)
            texts.push_back(menu->getItem(i)->getText().getText());
        return texts;
    }
    int32_t choose(int32_t tag)
    {
        FMessage message(UMenuItem::kExecute);
        message.setInt("Tag", tag);
        return UWindowMenu::handleBarMessage(bar, message);
    }

    UMenuBar* bar = nullptr;
    UWindowMenu* menu = nullptr;
};

} // namespace

TEST_F(WindowMenuTest, CommandsComeFirstAndABarHasOneWindowMenu)
{
    EXPECT_STREQ(menu->getClassName(), "UMenu");
    EXPECT_EQ(menu->getFixedCount(), 10);
    const int32_t tags[] = {-997, -998, -1000, -999, 0, -994, -993, -992, -996, 0};
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(menu->getItem(i)->getTag(), tags[i]) << i;
    EXPECT_STREQ(menu->getItem(1)->getText().getText(), "Close All");
    EXPECT_TRUE(menu->getItem(9)->isSeparator());
    EXPECT_FALSE(UWindowMenu::createWindowMenu(bar, false));

    FRef<UMenuBar> withLayouts = FRef<UMenuBar>::adopt(new UMenuBar);
    ASSERT_TRUE(UWindowMenu::createWindowMenu(withLayouts.get(), true));
    UWindowMenu* second = UWindowMenu::find(withLayouts.get());
    EXPECT_EQ(second->getFixedCount(), 12);
    EXPECT_NE(second->getItem(9)->getSubMenu(), nullptr);
    // The layout commands are known, with their keys, once a menu with layouts was built.
    std::vector<GKeyCommand*> keys;
    ASSERT_TRUE(GCommandManager::get().findKeyCommands("Window Layout", "Layout 1", keys));
    EXPECT_EQ(keys[0]->getKey().toText(), "Alt+Pad1");
    FRef<UMenuBar> again = FRef<UMenuBar>::adopt(new UMenuBar);
    ASSERT_TRUE(UWindowMenu::createWindowMenu(again.get(), true));
    EXPECT_EQ(GCommandManager::get().findCommand("Window Layout", "Organize")->countDefaultKeys(), 1);

    // Without a Window menu the bar's operations do nothing.
    FRef<UMenuBar> plain = FRef<UMenuBar>::adopt(new UMenuBar);
    FMessage message(UMenuItem::kExecute);
    EXPECT_EQ(UWindowMenu::handleBarMessage(plain.get(), message), -1);
    FMessage other(5);
    EXPECT_EQ(UWindowMenu::handleBarMessage(bar, other), 0);
}

TEST_F(WindowMenuTest, ItsCommandsAndEntriesStayEnabledWhenTheBarIsUpdated)
{
    add("Project - Untitled");
    add("Notepad");
    // The bar brings every other menu up to date when it opens; the Window menu is fixed.
    bar->update();
    menu->update();
    EXPECT_TRUE(menu->isEnabled());
    for (int32_t i = 0; i < menu->countItems(); ++i) {
        if (!menu->getItem(i)->isSeparator()) {
            EXPECT_TRUE(menu->getItem(i)->isEnabled()) << menu->getItem(i)->getText().getText();
        }
    }
}

TEST_F(WindowMenuTest, TenWindowsAreListedAndTheRestWait)
{
    std::vector<UDocWindow*> windows;
    for (int i = 1; i <= 11; ++i)
        windows.push_back(add("w" + std::to_string(i)));
    EXPECT_EQ(menu->countEntries(), 10);
    ASSERT_EQ(menu->getOverflow().size(), 1u);
    EXPECT_EQ(menu->getOverflow()[0], windows[10]);

    // Renaming a waiting window changes no entry; removing a listed one brings it in at the end.
    windows[10]->setName("eleven");
    UWindowMenu::renameWindow(bar, windows[10]);
    windows[1]->setName("two");
    UWindowMenu::renameWindow(bar, windows[1]);
    UWindowMenu::removeWindow(bar, windows[2]);
    EXPECT_TRUE(menu->getOverflow().empty());
    const std::vector<std::string> expected = {"w1", "two", "w4", "w5", "w6", "w7", "w8", "w9", "w10", "eleven"};
    EXPECT_EQ(entries(), expected);
    UWindowMenu::removeWindow(bar, windows[2]); // not listed any more: nothing
    EXPECT_EQ(menu->countEntries(), 10);
}

TEST_F(WindowMenuTest, OwnedWindowsFollowTheirOwnersIndented)
{
    std::vector<UDocWindow*> top;
    for (int i = 1; i <= 3; ++i)
        top.push_back(add("t" + std::to_string(i)));
    UDocWindow* child = add("child", top[0]);
    add("grandchild", child);
    add("second child", top[0]);
    EXPECT_EQ(entries(), (std::vector<std::string>{"t1", "  child", "    grandchild", "  second child", "t2", "t3"}));

    // A full list: the owned window goes in after its owner's windows, the last entry waits.
    for (int i = 4; i <= 7; ++i)
        top.push_back(add("t" + std::to_string(i)));
    ASSERT_EQ(menu->countEntries(), 10);
    add("third's own", top[2]);
    EXPECT_EQ(menu->countEntries(), 10);
    ASSERT_EQ(menu->getOverflow().size(), 1u);
    EXPECT_EQ(menu->getOverflow()[0], top[6]);
    EXPECT_EQ(entries()[6], "  third's own");
}

TEST_F(WindowMenuTest, CloseTakesTheActiveWindowAndCloseAllEveryWindowThatAgrees)
{
    UController controller;
    UDocWindow* active = add("active");
    controller.setActiveWindow(active, true);
    EXPECT_EQ(choose(UWindowMenu::kCloseTag), 1);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(desktop->countWindows(), 0);
    EXPECT_EQ(choose(UWindowMenu::kCloseTag), 1); // nothing active: nothing happens

    add("a");
    auto* stubborn = new StubbornWindow;
    UWindowMenu::addWindow(bar, stubborn);
    add("b");
    EXPECT_EQ(choose(UWindowMenu::kCloseAllTag), 1);
    EXPECT_EQ(entries(), std::vector<std::string>{"stubborn"});
    EXPECT_EQ(desktop->countWindows(), 1);
    UWindowMenu::removeWindow(bar, stubborn);
    stubborn->close();
}

TEST_F(WindowMenuTest, MinimizeAllReachesTheWaitingWindowsToo)
{
    std::vector<UDocWindow*> windows;
    for (int i = 1; i <= 11; ++i)
        windows.push_back(add("w" + std::to_string(i)));
    EXPECT_EQ(choose(UWindowMenu::kMinimizeAllTag), 1);
    for (UDocWindow* window : windows)
        EXPECT_TRUE(window->isMinimized()) << window->getName();
    EXPECT_EQ(choose(UWindowMenu::kRestoreAllTag), 1);
    for (UDocWindow* window : windows)
        EXPECT_FALSE(window->isMinimized()) << window->getName();
}
