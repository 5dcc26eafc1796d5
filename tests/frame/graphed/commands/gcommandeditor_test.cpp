// The key command editor on the headless layer: assigning typed keys with the conflict question,
// removing and resetting bindings with the menu shortcut following, saving with OK, selecting by
// message, and the macro panel's button and size.
#include <gtest/gtest.h>

#include <memory>

#include "commandtesting.h"
#include "keyeditortesting.h"

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gcommandstringlist.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/ukeycodeedit.h"
#include "frame/gui/core/ucontrol.h"

using commandtesting::keyTexts;
using CommandEditorTexts = std::vector<std::string>;

namespace {
constexpr uint8_t kCommandEditorCtrl = UKeyCode::kCtrl;

class CommandEditor : public KeyEditorTest {
protected:
    void SetUp() override
    {
        KeyEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        editor = new GCommandEditor(&manager);
        view = editor->getEditorView();
    }
    void TearDown() override
    {
        if (editor)
            editor->release();
        KeyEditorTest::TearDown();
    }
    void select(const char* category, const char* title)
    {
        FMessage message("SelectCommand");
        message.setObject("Category", new CmString(category), true);
        message.setObject("Title", new CmString(title), true);
        EXPECT_EQ(view->handleMessage(message), 1);
        ASSERT_NE(view->getCurrentCommand(), nullptr);
        ASSERT_STREQ(view->getCurrentCommand()->getTitle().getText(), title);
    }
    void type(UKeyCode key) { view->getKeyField()->setKeyCode(key); }
    CommandEditorTexts keysShown()
    {
        CommandEditorTexts texts;
        for (int32_t i = 0; i < view->getKeysList()->countStrings(); ++i)
            texts.emplace_back(view->getKeysList()->getString(i));
        return texts;
    }

    GCommandEditor* editor = nullptr;
    GCommandEditorView* view = nullptr;
};
} // namespace

TEST_F(CommandEditor, StartsOnTheFirstCategoryWithItsCommandsSortedByTitle)
{
    EXPECT_STREQ(view->getCategoriesList()->getString(0), "Edit");
    EXPECT_STREQ(view->getCategoriesList()->getString(1), "File");
    EXPECT_EQ(view->getCategoryRow(), 0);
    // "Edit" commands sorted by title, each keeping its name behind the row.
    const CommandEditorTexts expected{"Redo", "Transpose", "Trim", "Undo"};
    ASSERT_EQ(view->getCommandsList()->countStrings(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(view->getCommandsList()->getString(i), expected[size_t(i)]);
    select("File", "Save");
    EXPECT_EQ(keysShown(), CommandEditorTexts{"Ctrl+S"});
}

TEST_F(CommandEditor, AKeyOfAnotherCommandIsTakenOnlyAfterTheUserAgrees)
{
    select("Edit", "Undo");
    type({'Y', 0, kCommandEditorCtrl});
    EXPECT_STREQ(view->getInfoLabel()->getName(), "Edit - Redo");

    UAlert::queueAnswer(2); // Cancel
    press(view, GCommandEditorView::kAssign);
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_EQ(UAlert::getShownTexts()[0],
              "\"Ctrl+Y\" is already used as key command by \"Edit->Redo\".\n"
              "Do you want to reassign this existing key command?");
    EXPECT_EQ(keyTexts(manager, "Edit", "Undo"), CommandEditorTexts{"Ctrl+Z"});
    EXPECT_EQ(keyTexts(manager, "Edit", "Redo"), (CommandEditorTexts{"Ctrl+Y", "Ctrl+Shift+Z"}));

    UAlert::queueAnswer(1); // Assign
    press(view, GCommandEditorView::kAssign);
    EXPECT_EQ(keyTexts(manager, "Edit", "Undo"), (CommandEditorTexts{"Ctrl+Z", "Ctrl+Y"}));
    EXPECT_EQ(keysShown(), (CommandEditorTexts{"Ctrl+Z", "Ctrl+Y"}));
    EXPECT_EQ(shortcut("Edit", "Undo"), "Ctrl+Y");
    // The other command falls back to its remaining key.
    EXPECT_EQ(keyTexts(manager, "Edit", "Redo"), CommandEditorTexts{"Ctrl+Shift+Z"});
    EXPECT_EQ(shortcut("Edit", "Redo"), "Ctrl+Shift+Z");
}

TEST_F(CommandEditor, AKeyTypedAgainMovesToTheEndWithoutAQuestion)
{
    select("Edit", "Redo");
    type({'Y', 0, kCommandEditorCtrl});
    press(view, GCommandEditorView::kAssign);
    EXPECT_TRUE(UAlert::getShownTexts().empty());
    EXPECT_EQ(keysShown(), (CommandEditorTexts{"Ctrl+Shift+Z", "Ctrl+Y"}));
    EXPECT_EQ(shortcut("Edit", "Redo"), "Ctrl+Y");
    // The field shows a keys row, yet Assign takes the key typed last.
    type({'T', 0, kCommandEditorCtrl});
    view->getKeysList()->selectOnly(0);
    EXPECT_EQ(view->getKeyRow(), 0);
    press(view, GCommandEditorView::kAssign);
    EXPECT_EQ(keysShown(), (CommandEditorTexts{"Ctrl+Shift+Z", "Ctrl+Y", "Ctrl+T"}));
}

TEST_F(CommandEditor, RemovingMovesTheShortcutUpAndResetBringsTheDefaultsBack)
{
    select("Edit", "Redo");
    view->getKeysList()->selectOnly(1);
    UAlert::queueAnswer(1);
    press(view, GCommandEditorView::kRemove);
    EXPECT_EQ(UAlert::getShownTexts().back(), "Do you want to remove this key command\n\"Ctrl+Shift+Z\" ?");
    EXPECT_EQ(keysShown(), CommandEditorTexts{"Ctrl+Y"});
    EXPECT_EQ(shortcut("Edit", "Redo"), "Ctrl+Y");
    // The key row is 0 now: a second Remove takes the first row without a new selection.
    EXPECT_EQ(view->getKeyRow(), 0);
    UAlert::queueAnswer(1);
    press(view, GCommandEditorView::kRemove);
    EXPECT_TRUE(keysShown().empty());
    EXPECT_EQ(shortcut("Edit", "Redo"), "");

    UAlert::queueAnswer(2); // a cancelled reset changes nothing
    press(view, GCommandEditorView::kReset);
    EXPECT_EQ(UAlert::getShownTexts().back(), "Do you want to reset this key command\n\"Edit->Redo\" ?");
    EXPECT_TRUE(keyTexts(manager, "Edit", "Redo").empty());
    UAlert::queueAnswer(1);
    press(view, GCommandEditorView::kReset);
    EXPECT_EQ(keyTexts(manager, "Edit", "Redo"), (CommandEditorTexts{"Ctrl+Y", "Ctrl+Shift+Z"}));
    EXPECT_EQ(keysShown(), (CommandEditorTexts{"Ctrl+Y", "Ctrl+Shift+Z"}));
    EXPECT_EQ(shortcut("Edit", "Redo"), "Ctrl+Shift+Z");
}

TEST_F(CommandEditor, ResetAllAsksFirstAndRestoresEveryDefault)
{
    select("File", "Save");
    type({'Z', 0, kCommandEditorCtrl});
    UAlert::queueAnswer(1);
    press(view, GCommandEditorView::kAssign);
    ASSERT_TRUE(keyTexts(manager, "Edit", "Undo").empty());

    UAlert::queueAnswer(2);
    press(editor, GCommandEditor::kResetAll);
    EXPECT_EQ(UAlert::getShownTexts().back(), "Do you want to reset all key commands?");
    EXPECT_TRUE(keyTexts(manager, "Edit", "Undo").empty());
    UAlert::queueAnswer(1);
    press(editor, GCommandEditor::kResetAll);
    EXPECT_EQ(keyTexts(manager, "Edit", "Undo"), CommandEditorTexts{"Ctrl+Z"});
    EXPECT_EQ(keyTexts(manager, "File", "Save"), CommandEditorTexts{"Ctrl+S"});
    EXPECT_EQ(keysShown(), CommandEditorTexts{"Ctrl+S"});
}

TEST_F(CommandEditor, OkSavesTheBindingsForTheNextStart)
{
    select("Edit", "Transpose");
    type({'T', 0, kCommandEditorCtrl});
    press(view, GCommandEditorView::kAssign);
    press(editor, GCommandEditor::kOk);

    GCommandManager next; // the global manager now, as at the next start
    next.registerCommand("Edit", "Transpose", UKeyCode{});
    GCommandManager::loadKeyCommands();
    EXPECT_EQ(keyTexts(next, "Edit", "Transpose"), CommandEditorTexts{"Ctrl+T"});
}

TEST_F(CommandEditor, SelectingACategoryDoesNotTakeTheCommandRowFromTheRefilledList)
{
    select("Edit", "Undo");
    view->getCategoriesList()->selectOnly(1); // "File"
    EXPECT_EQ(view->getCategoryRow(), 1);
    EXPECT_EQ(view->getCommandRow(), 0);
    EXPECT_STREQ(view->getCurrentCommand()->getName().getText(), "Open");
    EXPECT_EQ(keysShown(), CommandEditorTexts{"Ctrl+O"});
}

TEST_F(CommandEditor, TheMacroPanelIsMadeOnceAndTheWindowGrowsAndShrinksWithIt)
{
    UPoint before;
    editor->getClientSize(before);
    ASSERT_NE(editor->getMacrosButton(), nullptr);
    EXPECT_STREQ(editor->getMacrosButton()->getName(), "Show Macros");
    press(editor, GCommandEditor::kMacros);
    ASSERT_TRUE(editor->areMacrosShown());
    UFrame* panel = editor->getMacroFrame();
    EXPECT_STREQ(editor->getMacrosButton()->getName(), "Hide Macros");
    UPoint shown;
    editor->getClientSize(shown);
    EXPECT_GT(shown.y, before.y);
    // The button row stays at the bottom, below the panel.
    EXPECT_EQ(editor->getDefaultButton()->getSize().bottom, shown.y - 8);
    EXPECT_LT(panel->getSize().bottom, editor->getDefaultButton()->getSize().top);
    press(editor, GCommandEditor::kMacros);
    EXPECT_FALSE(editor->areMacrosShown());
    UPoint hidden;
    editor->getClientSize(hidden);
    EXPECT_EQ(hidden.y, before.y);
    press(editor, GCommandEditor::kMacros);
    EXPECT_EQ(editor->getMacroFrame(), panel);
    editor->close(); // hides the panel before the size is stored
    EXPECT_FALSE(editor->areMacrosShown());
}

TEST_F(CommandEditor, WithoutMacrosTheThirdButtonIsSearchAndThePanelNeverShows)
{
    manager.setMacrosEnabled(false);
    auto* plain = new GCommandEditor(&manager);
    ASSERT_NE(plain->getMacrosButton(), nullptr);
    EXPECT_STREQ(plain->getMacrosButton()->getName(), "Search");
    plain->showMacros(true);
    EXPECT_FALSE(plain->areMacrosShown());
    EXPECT_EQ(plain->getMacroFrame(), nullptr);
    plain->release();
}
