// Tests of the main menu bar in the controller and of the Window menu wiring: windows that open,
// are renamed and close reach the Window menu of the main bar, a chosen entry brings its window to
// the front, the bar greys while a modal window runs, and its menus update after a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/umessagequeue.h"
#include "frame/gui/core/uwindowmenu.h"
#include "platform/window/menusystem.h"
#include "windowtestsupport.h"

namespace {

// Answers the enable query as told and counts the queries.
struct Switch : CmObject {
    bool on = true;
    int32_t asked = 0;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UMenuItem::kQueryEnabled))
            return 0;
        ++asked;
        return on ? 1 : -1;
    }
};

// Logs the menu items chosen (1002) by their tags.
struct Chooser : CmObject {
    std::vector<int32_t> chosen;
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isId(UMenuItem::kExecute))
            chosen.push_back(message.getInt("Tag"));
        return 0;
    }
};

// A dialog that takes the menu items offered to it while it is modal, when told to.
struct TakingDialog : UDocWindow {
    std::vector<int32_t> offered;
    bool takes = true;
    TakingDialog() : UDocWindow(URect(0, 0, 100, 100), 0, "Dialog") { show(); }
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UMenuItem::kExecute))
            return UDocWindow::handleMessage(message);
        offered.push_back(message.getInt("Tag"));
        return takes ? 1 : 0;
    }
};

class MainBar : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        bar = new UMenuBar;
        file = new UMenu("File", 0);
        file->addItem("Open", 1, &item);
        bar->addMenu(file);
        ASSERT_TRUE(UWindowMenu::createWindowMenu(bar, false));
        menu = UWindowMenu::find(bar);
        controller.setMenuBar(bar);
        bar->release(); // the controller holds it now
    }
    void TearDown() override
    {
        desktop->closeAllWindows();
        controller.setMenuBar(nullptr);
        WindowTest::TearDown();
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> texts;
        for (int32_t i = menu->getFixedCount(); i < menu->countItems(); ++i)
            texts.push_back(menu->getItem(i)->getText().getText());
        return texts;
    }

    UController controller;
    Switch item;
    UMenuBar* bar = nullptr;
    UMenu* file = nullptr;
    UWindowMenu* menu = nullptr;
};

TEST_F(MainBar, WindowsOpenedLaterAreListedRenamedAndDroppedWhenTheyClose)
{
    EXPECT_EQ(controller.getMenuBar(), bar);
    EXPECT_TRUE(bar->isAttached());
    UDocWindow* a = open(URect(0, 0, 100, 100), "Song");
    UDocWindow* b = open(URect(0, 0, 100, 100), "Mixer");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Song", "Mixer"}));

    // An owned window moves under its owner, indented.
    UDocWindow* child = open(URect(0, 0, 50, 50), "Editor");
    a->addChildWindow(child);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Song", "  Editor", "Mixer"}));

    b->setName("Console");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Song", "  Editor", "Console"}));

    // Choosing an entry brings its window to the front.
    EXPECT_EQ(desktop->getFrontNormalWindow(), child);
    menu->getItem(menu->getFixedCount() + 2)->execute();
    EXPECT_EQ(desktop->getFrontNormalWindow(), b);
    // A menu item of a window with another tag, or naming another receiver, is not the window's entry.
    FMessage other(UMenuItem::kExecute);
    other.setObject("MenuItem", file->getItem(0), false);
    EXPECT_EQ(b->handleMenuItemMessage(other), 0);

    child->close();
    EXPECT_EQ(entries(), (std::vector<std::string>{"Song", "Console"}));
    // The bar answers the Window menu's commands: Close takes the active window.
    FMessage close(UMenuItem::kExecute);
    close.setInt("Tag", UWindowMenu::kCloseTag);
    EXPECT_EQ(bar->handleMessage(close), 1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Song"}));
    FMessage query(UMenuItem::kQueryEnabled);
    EXPECT_EQ(bar->handleMessage(query), 0);
    FRef<UMenuBar> plain = FRef<UMenuBar>::adopt(new UMenuBar);
    EXPECT_EQ(plain->handleMessage(close), -1);
}

TEST_F(MainBar, TheBarGreysDuringAModalWindowAndUpdatesAfterAMessage)
{
    UDocWindow* dialog = open(URect(0, 0, 100, 100), "Dialog");
    controller.beginModalWindow(dialog);
    for (int32_t i = 0; i < bar->countMenus(); ++i) {
        platform::MenuItem entry;
        ASSERT_TRUE(platform::MenuSystem::get().getItem(bar->getHMENU(), i, entry));
        EXPECT_TRUE(entry.flags & platform::MenuGrayed) << i;
        EXPECT_TRUE(bar->getMenu(i)->getFlags() & UMenu::kAllGreyed) << i;
    }
    EXPECT_FALSE(file->update()); // greyed menus ask nobody
    EXPECT_EQ(item.asked, 0);
    controller.endModalWindow(dialog);
    for (int32_t i = 0; i < bar->countMenus(); ++i) {
        platform::MenuItem entry;
        ASSERT_TRUE(platform::MenuSystem::get().getItem(bar->getHMENU(), i, entry));
        EXPECT_FALSE(entry.flags & platform::MenuGrayed) << i;
        EXPECT_FALSE(bar->getMenu(i)->getFlags() & UMenu::kAllGreyed) << i;
    }

    // Marked for updating: the menus ask their items once the current message is done.
    UMessageQueue queue([this] { return controller.now(); });
    controller.setMessageSource(&queue);
    item.on = false;
    controller.invalidateMenuBar();
    EXPECT_TRUE(bar->isUpdatePending());
    queue.post(UNativeMessage{});
    controller.processOneMessage();
    controller.setMessageSource(nullptr);
    EXPECT_FALSE(bar->isUpdatePending());
    EXPECT_EQ(item.asked, 1);
    EXPECT_FALSE(file->getItem(0)->isEnabled());

    // A new bar takes the place of the old one, which is released.
    FRef<UMenuBar> next = FRef<UMenuBar>::adopt(new UMenuBar);
    bar->retain();
    controller.setMenuBar(next.get());
    EXPECT_FALSE(bar->isAttached());
    EXPECT_TRUE(next->isAttached());
    bar->release();
    bar = nullptr;
}

TEST_F(MainBar, WhileModalTheEditingEntriesAreOfferedToTheDialogFirst)
{
    Chooser chooser;
    UMenuItem* copy = file->addItem("Copy", 9, &chooser);
    UMenuItem* print = file->addItem("Print", 16, &chooser);
    UMenuBar::setFrameWindow(77); // the bar is found by the window it shows in
    bar->attach(nullptr);
    platform::MenuClient* client = platform::MenuSystem::get().getClient();
    ASSERT_NE(client, nullptr);
    const auto choose = [client](UMenuItem* item) { client->commandChosen(77, static_cast<uint32_t>(item->getCommand())); };

    auto* dialog = new TakingDialog;
    controller.beginModalWindow(dialog);
    choose(copy);
    choose(print);
    EXPECT_EQ(dialog->offered, std::vector<int32_t>{9});
    EXPECT_EQ(chooser.chosen, std::vector<int32_t>{16});
    dialog->takes = false;
    choose(copy);
    EXPECT_EQ(chooser.chosen, (std::vector<int32_t>{16, 9}));
    controller.endModalWindow(dialog);
    choose(copy);
    EXPECT_EQ(dialog->offered, (std::vector<int32_t>{9, 9}));
    EXPECT_EQ(chooser.chosen, (std::vector<int32_t>{16, 9, 9}));
    controller.setMenuBar(nullptr);
    UMenuBar::setFrameWindow(0);
}

} // namespace
