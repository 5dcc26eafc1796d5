// Tests of commands, key bindings and macros in the command manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandtesting.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandedit.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gcommandsite.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindowplane.h"
#include "platform/registry/registry.h"
#include "support/classtesting.h"

using commandtesting::keyTexts;
using commandtesting::RecordingHandler;

namespace {
constexpr uint8_t kCtrl = UKeyCode::kCtrl;
constexpr uint8_t kShift = UKeyCode::kShift;
constexpr uint8_t kDel = 22;
constexpr uint8_t kBack = 1;

class Commands : public ::testing::Test {
protected:
    GCommandManager manager;
    RecordingHandler handler{manager};
};
} // namespace

TEST_F(Commands, TablesBindEachKeyToTheFirstCommandThatNamesIt)
{
    const GCommandTableRow table[] = {
        {"File", "Save", {'S', 0, kCtrl}},
        {"File", "Save Copy", {'s', 0, kCtrl}},
        {"Edit", "Delete", {0, kDel, 0}},
        {"Edit", "Delete", {0, kBack, 0}},
        {"Edit", "Modifiers Only", {0, 0, kCtrl | kShift}},
        {"Zoom", "Zoom to Locators", {0, 0, 0}},
    };
    EXPECT_EQ(manager.registerCommands(table, 6), 6);
    EXPECT_EQ(manager.countCategories(), 3);
    EXPECT_EQ(keyTexts(manager, "File", "Save"), std::vector<std::string>{"Ctrl+S"});
    EXPECT_TRUE(keyTexts(manager, "File", "Save Copy").empty());
    EXPECT_EQ(manager.findCommand("File", "Save Copy")->countDefaultKeys(), 1);
    EXPECT_EQ(keyTexts(manager, "Edit", "Delete"), (std::vector<std::string>{"Del", "Back"}));
    EXPECT_EQ(manager.findCommand("Edit", "Delete")->countDefaultKeys(), 2);
    EXPECT_TRUE(keyTexts(manager, "Edit", "Modifiers Only").empty());
    EXPECT_EQ(manager.findCommand("Zoom", "Zoom to Locators")->countDefaultKeys(), 0);
    EXPECT_STREQ(manager.findCommand("Zoom", "Zoom to Locators")->getTitle().getText(), "Zoom to Locators");
}

TEST_F(Commands, AKeyRunsItsCommandWithThePackedKey)
{
    manager.registerCommand("File", "Save", UKeyCode{'s', 0, kCtrl});
    manager.addKeyCommand("Gone", "Nowhere", UKeyCode{'q', 0, kCtrl});

    EXPECT_TRUE(manager.handleKey(UKeyCode{'S', 0, kCtrl}));
    ASSERT_EQ(handler.ran, std::vector<std::string>{"File/Save"});
    EXPECT_EQ(handler.keyCodes[0], (UKeyCode{'s', 0, kCtrl}).getPackedCode());

    // A binding of a command that does not exist takes the key and runs nothing.
    EXPECT_TRUE(manager.handleKey(UKeyCode{'q', 0, kCtrl}));
    EXPECT_FALSE(manager.handleKey(UKeyCode{'s', 0, 0}));
    EXPECT_EQ(handler.ran.size(), 1u);

    // A menu choice carries no key; the shortcut shown is the upper-case form.
    FMessage choose(kCommandExecute);
    EXPECT_EQ(manager.findCommand("File", "Save")->handleMessage(choose), 1);
    EXPECT_EQ(handler.keyCodes.back(), 0);
    EXPECT_EQ(manager.getShortcut("File", "Save").character, 'S');
}

TEST_F(Commands, MenuItemsGreyThroughTheEnableQuery)
{
    GCommand* cut = manager.newCommand("Edit", "Cut", nullptr);
    EXPECT_EQ(manager.newCommand("Edit", "Cut", "Other"), cut);
    FMessage query(kCommandQueryState);
    EXPECT_EQ(cut->handleMessage(query), -1); // nobody says it is enabled
    handler.enabled["Cut"] = 1;
    EXPECT_EQ(cut->handleMessage(query), 1);
    handler.enabled["Cut"] = -1;
    EXPECT_EQ(cut->handleMessage(query), -1);
    FMessage other(5);
    EXPECT_EQ(cut->handleMessage(other), 0);
}

TEST_F(Commands, TheLastBindingIsTheShortcutAndRemovingItShowsTheEarlierOne)
{
    manager.newCommand("Edit", "Undo", nullptr);
    manager.addKeyCommand("Edit", "Undo", UKeyCode{'z', 0, kCtrl});
    EXPECT_TRUE(manager.addKeyCommand("Edit", "Redo", UKeyCode{'Z', 0, kCtrl})); // taken
    EXPECT_FALSE(manager.addKeyCommand("Edit", "Undo", UKeyCode{0, kBack, UKeyCode::kAlt}));
    EXPECT_EQ(manager.getShortcut("Edit", "Undo").code, kBack);
    EXPECT_TRUE(manager.removeKeyCommand(UKeyCode{0, kBack, UKeyCode::kAlt}));
    EXPECT_EQ(manager.getShortcut("Edit", "Undo").character, 'Z');
    EXPECT_FALSE(manager.removeKeyCommand(UKeyCode{0, kBack, UKeyCode::kAlt}));
}

TEST_F(Commands, RemovingACommandTakesItsBindingsAndItsPlaceInMacros)
{
    GCommand* cut = manager.newCommand("Edit", "Cut", nullptr);
    manager.addKeyCommand("Edit", "Cut", UKeyCode{'x', 0, kCtrl});
    GMacroCommand* macro = manager.newMacro("Twice", nullptr);
    ASSERT_TRUE(macro->appendCommand(cut));
    ASSERT_TRUE(macro->appendCommand(cut));
    manager.removeCommand("Edit", "Cut");
    EXPECT_EQ(manager.findCommand("Edit", "Cut"), nullptr);
    EXPECT_EQ(macro->countCommands(), 0);
    EXPECT_FALSE(manager.handleKey(UKeyCode{'x', 0, kCtrl}));
}

class ModalCommands : public Commands {
protected:
    void SetUp() override
    {
        platform::Registry::get().reset();
        pool_.open("Defaults", "Command Tests", 1);
        pool_.restoreAll();
        FDefaultPool::setGlobal(&pool_);
        UDesktop::setMonitors({{URect(0, 0, 1024, 768), URect(0, 0, 1024, 728), true}});
        UDesktop::setFrameClientSize(800, 600);
        desktop_ = new UDesktop;
    }
    void TearDown() override
    {
        UWindow::setCloseDuringModal(true);
        desktop_->closeAllWindows();
        UWindow::setCloseDuringModal(false);
        desktop_->release();
        FDefaultPool::setGlobal(nullptr);
    }
    void openModalWindow()
    {
        auto* window = new UDocWindow(URect(0, 0, 100, 100), 0, "dialog");
        window->show();
        desktop_->getNormalPlane()->removeView(window);
        desktop_->addToPlane(UDesktop::kModalPlane, window);
    }

    FDefaultPool pool_;
    UDesktop* desktop_ = nullptr;
};

TEST_F(ModalCommands, NothingRunsWhileAModalWindowIsInFront)
{
    GCommand* save = manager.registerCommand("File", "Save", UKeyCode{'s', 0, kCtrl});
    GMacroCommand* macro = manager.newMacro("Save Macro", nullptr);
    macro->appendCommand(save);
    openModalWindow();
    EXPECT_EQ(save->execute(0), -1);
    EXPECT_EQ(macro->execute(0), 0);
    EXPECT_TRUE(manager.handleKey(UKeyCode{'s', 0, kCtrl}));
    EXPECT_TRUE(handler.ran.empty());
}

// --- Macros ---

class Macros : public Commands {
protected:
    void SetUp() override
    {
        processor = new GActionProcessor;
        handler.processor = processor;
        for (const char* name : {"Cut", "Paste", "Fail", "Spare"})
            manager.newCommand("Edit", name, nullptr);
        handler.undoable["Cut"] = true;
        handler.undoable["Paste"] = true;
        handler.answers["Fail"] = -1;
    }
    void TearDown() override { processor->release(); }
    GCommand* command(const char* name) { return manager.findCommand("Edit", name); }

    GActionProcessor* processor = nullptr;
};

TEST_F(Macros, StepsRunUntilOneFailsAndLeaveOneUndoStep)
{
    GMacroCommand* macro = manager.newMacro("Cut Fail Paste", "Cut, then paste");
    for (const char* name : {"Cut", "Fail", "Paste"})
        ASSERT_TRUE(macro->appendCommand(command(name)));
    EXPECT_EQ(macro->execute(0), 1);
    EXPECT_EQ(handler.ran, (std::vector<std::string>{"Edit/Cut", "Edit/Fail"}));
    ASSERT_NE(processor->getUndoAction(), nullptr);
    EXPECT_STREQ(processor->getUndoAction()->getTitle().getText(), "Cut, then paste");
    EXPECT_EQ(processor->getUndoAction()->countSubActions(false), 1);
    EXPECT_EQ(processor->getUndoStack().getCount(), 1);
    EXPECT_EQ(GActionProcessorBase::macroAction, nullptr);
    EXPECT_EQ(GActionProcessorBase::macroProcessor, nullptr);
}

TEST_F(Macros, StepsWithoutUndoableWorkLeaveNothingToUndo)
{
    GMacroCommand* macro = manager.newMacro("Quiet", nullptr);
    macro->appendCommand(command("Spare"));
    handler.answers["Spare"] = 7;
    EXPECT_EQ(macro->execute(0), 7);
    EXPECT_EQ(processor->getUndoAction(), nullptr);
    EXPECT_EQ(GActionProcessorBase::macroAction, nullptr);
}

TEST_F(Macros, EnabledExactlyWhenTheFirstStepIs)
{
    GMacroCommand* macro = manager.newMacro("Check", nullptr);
    EXPECT_FALSE(macro->isEnabled());
    macro->appendCommand(command("Cut"));
    macro->appendCommand(command("Paste"));
    handler.enabled["Paste"] = 1;
    EXPECT_FALSE(macro->isEnabled());
    handler.enabled["Cut"] = 1;
    EXPECT_TRUE(macro->isEnabled());
}

TEST_F(Macros, AMacroNeverContainsItself)
{
    GMacroCommand* outer = manager.newMacro("Outer", nullptr);
    GMacroCommand* inner = manager.newMacro("Inner", nullptr);
    GMacroCommand* innermost = manager.newMacro("Innermost", nullptr);
    EXPECT_FALSE(outer->appendCommand(outer));
    EXPECT_TRUE(outer->appendCommand(inner));
    EXPECT_TRUE(inner->appendCommand(innermost));
    EXPECT_FALSE(innermost->appendCommand(outer));
    EXPECT_FALSE(innermost->insertCommand(0, inner));
    EXPECT_TRUE(outer->appendCommand(innermost)); // twice through different paths is fine
    EXPECT_TRUE(innermost->appendCommand(command("Cut")));
    EXPECT_EQ(outer->execute(0), 1);
    EXPECT_EQ(handler.ran, (std::vector<std::string>{"Edit/Cut", "Edit/Cut"}));
    EXPECT_EQ(processor->getUndoStack().getCount(), 1);
}

TEST_F(Macros, DeletingAMacroTakesItOutOfOtherMacrosAndDropsItsKeys)
{
    GMacroCommand* outer = manager.newMacro("Outer", nullptr);
    GMacroCommand* inner = manager.addMacro("Inner", UKeyCode{'i', 0, kCtrl});
    outer->appendCommand(inner);
    outer->appendCommand(command("Cut"));
    manager.removeCommand("Macro", "Inner");
    EXPECT_EQ(outer->countCommands(), 1);
    EXPECT_EQ(outer->getCommandAt(0), command("Cut"));
    EXPECT_FALSE(manager.handleKey(UKeyCode{'i', 0, kCtrl}));
    EXPECT_EQ(manager.newMacro("Cut", nullptr)->getName().compare("Cut"), 0);
    manager.newCommand("Macro", "Plain", nullptr);
    EXPECT_EQ(manager.newMacro("Plain", nullptr), nullptr);
}

TEST_F(Macros, RenamingAMacroMovesItsKeys)
{
    GMacroCommand* macro = manager.addMacro("Old", UKeyCode{'o', 0, kCtrl});
    EXPECT_TRUE(manager.renameMacro(macro, "New", nullptr));
    EXPECT_STREQ(macro->getTitle().getText(), "New");
    EXPECT_TRUE(keyTexts(manager, "Macro", "Old").empty());
    EXPECT_EQ(keyTexts(manager, "Macro", "New"), std::vector<std::string>{"Ctrl+O"});
    macro->appendCommand(command("Spare"));
    EXPECT_TRUE(manager.handleKey(UKeyCode{'o', 0, kCtrl}));
    EXPECT_EQ(handler.ran, std::vector<std::string>{"Edit/Spare"});
    EXPECT_FALSE(manager.renameMacro(macro, "", nullptr));
}

// --- The program around the manager ---

TEST_F(Commands, AKeyThatNobodyTookRunsItsCommand)
{
    manager.registerCommand("Transport", "Panel", UKeyCode{0, 41, 0});
    UController controller;
    GCommandSite site;
    controller.setSite(&site);
    EXPECT_TRUE(controller.onKeyDown(UKeyCode{0, 41, 0}));
    EXPECT_FALSE(controller.onKeyDown(UKeyCode{0, 42, 0}));
    EXPECT_EQ(handler.ran, std::vector<std::string>{"Transport/Panel"});
    controller.setSite(nullptr);
}

TEST_F(Commands, UndoAndRedoFollowTheProcessor)
{
    std::vector<std::string> log;
    actiontesting::LoggingTarget target("work", log);
    auto* processor = new GActionProcessor;
    GEditCommands edit;
    edit.setProcessor(processor);
    handler.answers["Undo"] = handler.answers["Redo"] = 0; // the recorder only watches
    manager.addHandler(&edit);
    GCommand* undo = manager.registerCommand("Edit", "Undo", UKeyCode{'z', 0, kCtrl});
    GCommand* redo = manager.registerCommand("Edit", "Redo", UKeyCode{'z', 0, kCtrl | kShift});

    EXPECT_EQ(edit.getUndoText(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    GAction* action = actiontesting::newAction(&target, "Move");
    action->setTitle("Move Events");
    processor->perform(action);
    action->release();
    EXPECT_EQ(edit.getUndoText(), "Undo Move Events");
    EXPECT_EQ(edit.getRedoText(), "Redo");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    EXPECT_TRUE(manager.handleKey(UKeyCode{'Z', 0, kCtrl}));
    EXPECT_EQ(log, (std::vector<std::string>{"work do", "work undo"}));
    EXPECT_EQ(edit.getUndoText(), "Undo");
    EXPECT_EQ(edit.getRedoText(), "Redo Move Events");
    EXPECT_TRUE(redo->isEnabled());
    processor->setLocked(true);
    EXPECT_FALSE(redo->isEnabled());
    processor->setLocked(false);
    EXPECT_EQ(redo->execute(0), 1);
    EXPECT_EQ(log.back(), "work redo");

    manager.removeHandler(&edit);
    processor->release();
}

TEST(GCommandRegistry, ClassesAreMadeByNameWithTheirParents)
{
    struct Case {
        const char* name;
        const char* parent;
    };
    const Case cases[] = {
        {"GCommand", "CmObject"},
        {"GMacroCommand", "GCommand"},
        {"GCommandCategory", "CmObject"},
        {"GKeyCommand", "FShared"},
        {"GCommandManager", "GModel"},
    };
    for (const Case& test : cases) {
        FRef<CmObject> made = FRef<CmObject>::adopt(classtesting::makeByName(test.name, test.parent));
        ASSERT_NE(made.get(), nullptr);
        // A manager made by name serves as the global one while it lives.
        if (made->isClass("GCommandManager")) {
            EXPECT_EQ(&GCommandManager::get(), made.get());
        }
    }
    EXPECT_STREQ(GCommandManager::get().getClassName(), "GCommandManager");
}
