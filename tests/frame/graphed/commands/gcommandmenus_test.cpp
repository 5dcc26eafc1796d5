// Tests of commands in menus: items that run and grey their commands, shortcuts shown from the key
// bindings, the macro menus, and the Undo and Redo items.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commandtesting.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandedit.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

using commandtesting::RecordingHandler;

namespace {
constexpr uint8_t kCommandMenusCtrl = UKeyCode::kCtrl;

// A main menu bar shown in a frame window of the headless layer, with one "Edit" menu.
class CommandMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = new UMenuBar;
        edit = new UMenu("Edit", 0);
        bar->addMenu(edit);
        controller.setMenuBar(bar);
        ASSERT_TRUE(bar->isAttached());
    }
    void TearDown() override
    {
        controller.setMenuBar(nullptr);
        bar->release();
    }
    UMenuItem* addCommandItem(UMenu* menu, const char* category, const char* name)
    {
        return menu->addItem(name, 0, manager.newCommand(category, name, nullptr));
    }

    commandtesting::HeadlessMenuFrame frame;
    GCommandManager manager;
    RecordingHandler handler{manager};
    UController controller;
    UMenuBar* bar = nullptr;
    UMenu* edit = nullptr;
};
} // namespace

TEST_F(CommandMenus, ItemsRunTheirCommandsAndGreyThroughTheEnableQuery)
{
    UMenuItem* cut = addCommandItem(edit, "Edit", "Cut");
    EXPECT_TRUE(bar->executeCommand(cut->getCommand()));
    EXPECT_EQ(handler.ran, std::vector<std::string>{"Edit/Cut"});
    EXPECT_EQ(handler.keyCodes.back(), 0);

    EXPECT_FALSE(cut->queryEnabled());
    handler.enabled["Cut"] = 1;
    EXPECT_TRUE(cut->queryEnabled());
}

TEST_F(CommandMenus, ItemsShowTheLastBindingOfTheirCommand)
{
    UMenuItem* cut = addCommandItem(edit, "Edit", "Cut");
    auto* sub = new UMenu("More", 0);
    UMenuItem* copy = addCommandItem(sub, "Edit", "Copy");
    edit->addSubMenu(sub);
    UMenuItem* plain = edit->addItem("Plain", 5, &handler);

    manager.addKeyCommand("Edit", "Cut", UKeyCode{'x', 0, kCommandMenusCtrl});
    manager.addKeyCommand("Edit", "Cut", UKeyCode{0, 21, 0});
    manager.addKeyCommand("Edit", "Copy", UKeyCode{'c', 0, kCommandMenusCtrl});
    manager.updateMenuShortcuts();
    EXPECT_EQ(UMenuItem::keyText(cut->getKey()), "Insert");
    EXPECT_EQ(UMenuItem::keyText(copy->getKey()), "Ctrl+C");
    EXPECT_TRUE(plain->getKey().isEmpty());

    manager.removeKeyCommand(UKeyCode{0, 21, 0});
    manager.updateMenuShortcut(manager.findCommand("Edit", "Cut"), manager.getShortcut("Edit", "Cut"));
    EXPECT_EQ(UMenuItem::keyText(cut->getKey()), "Ctrl+X");
}

TEST_F(CommandMenus, MacroMenusFollowTheMacros)
{
    manager.addMacro("Tidy", UKeyCode{'t', 0, kCommandMenusCtrl});
    UMenu* macros = manager.createMacroMenu();
    ASSERT_EQ(macros->countItems(), 1);
    EXPECT_STREQ(macros->getItem(0)->getText().getText(), "Tidy");
    EXPECT_EQ(UMenuItem::keyText(macros->getItem(0)->getKey()), "Ctrl+T");

    manager.newMacro("Sweep", "Sweep Up");
    ASSERT_EQ(macros->countItems(), 2);
    EXPECT_STREQ(macros->getItem(1)->getText().getText(), "Sweep Up");
    manager.removeCommand("Macro", "Tidy");
    ASSERT_EQ(macros->countItems(), 1);
    EXPECT_STREQ(macros->getItem(0)->getText().getText(), "Sweep Up");

    manager.removeMacroMenu(macros);
    manager.newMacro("Unseen", nullptr);
    EXPECT_EQ(macros->countItems(), 1);
    macros->release();
}

TEST_F(CommandMenus, UndoAndRedoItemsNameTheActionsOfTheProcessor)
{
    std::vector<std::string> log;
    actiontesting::LoggingTarget target("work", log);
    auto* processor = new GActionProcessor;
    GEditCommands commands;
    commands.setProcessor(processor);
    UMenuItem* undo = edit->addItem("Undo", 0, manager.newCommand("Edit", "Undo", nullptr));
    UMenuItem* redo = edit->addItem("Redo", 0, manager.newCommand("Edit", "Redo", nullptr));
    commands.setMenuItems(undo, redo);

    FMessage update("UpdateEditMenus");
    commands.handleMessage(update);
    EXPECT_FALSE(undo->isEnabled());
    GAction* action = actiontesting::newAction(&target, "Quantize");
    action->setTitle("Quantize");
    processor->perform(action);
    action->release();
    commands.handleMessage(update);
    EXPECT_STREQ(undo->getText().getText(), "Undo Quantize");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_STREQ(redo->getText().getText(), "Redo");
    EXPECT_FALSE(redo->isEnabled());

    processor->undo();
    commands.handleMessage(update);
    EXPECT_STREQ(undo->getText().getText(), "Undo");
    EXPECT_STREQ(redo->getText().getText(), "Redo Quantize");
    EXPECT_TRUE(redo->isEnabled());
    processor->release();
}
