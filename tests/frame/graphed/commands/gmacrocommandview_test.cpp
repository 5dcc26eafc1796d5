// The macro editor: making a macro (once while an empty one exists), renaming it in place with its
// keys, adding steps after the selected one, running it, and deleting it with its bindings.
#include <gtest/gtest.h>

#include "commandtesting.h"
#include "keyeditortesting.h"

#include "frame/base/cmstring.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gcommandstringlist.h"
#include "frame/graphed/commands/gmacrocommandview.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/values/ustringvalue.h"

using commandtesting::keyTexts;
using commandtesting::RecordingHandler;
using MacroCommandViewTexts = std::vector<std::string>;

namespace {
class MacroEditor : public KeyEditorTest {
protected:
    void SetUp() override
    {
        KeyEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        editor = new GCommandEditor(&manager);
        view = editor->getEditorView();
        editor->showMacros(true);
        ASSERT_TRUE(editor->areMacrosShown());
        panel = static_cast<GMacroCommandView*>(editor->getMacroFrame()->getFirstView());
        ASSERT_TRUE(panel && panel->isKindOf<GMacroCommandView>());
    }
    void TearDown() override
    {
        if (editor)
            editor->release();
        KeyEditorTest::TearDown();
    }
    void chooseCommand(const char* category, const char* title)
    {
        FMessage message("SelectCommand");
        message.setObject("Category", new CmString(category), true);
        message.setObject("Title", new CmString(title), true);
        view->handleMessage(message);
    }
    // The title typed into the in-place editor of the current macro row.
    void rename(const char* title)
    {
        UStringValue typed(title);
        panel->getMacrosDef()->update(&typed, 1);
    }
    // Selection changes reach the steps list in the idle step.
    void selectMacro(int32_t row)
    {
        panel->getMacrosView()->selectNone();
        panel->getMacrosView()->setCurrentRow(row);
        panel->getMacrosView()->selectRow(row);
        FDependencies::flushDeferred();
    }
    MacroCommandViewTexts steps(GMacroCommand* macro)
    {
        MacroCommandViewTexts names;
        for (int32_t i = 0; i < macro->countCommands(); ++i)
            names.emplace_back(macro->getCommandAt(i)->getName().getText());
        return names;
    }

    GCommandEditor* editor = nullptr;
    GCommandEditorView* view = nullptr;
    GMacroCommandView* panel = nullptr;
};
} // namespace

TEST_F(MacroEditor, AMacroIsMadeRenamedFilledAndRun)
{
    press(panel, GMacroCommandView::kNewMacro);
    press(panel, GMacroCommandView::kNewMacro); // refused while the new one has no steps
    GCommandCategory* macros = manager.findCategory("Macro");
    ASSERT_NE(macros, nullptr);
    ASSERT_EQ(macros->countCommands(), 1);
    EXPECT_EQ(panel->getMacrosView()->countRows(), 1);
    EXPECT_NE(panel->getMacrosView()->getCellEditor(), nullptr); // the title is edited at once
    auto* macro = static_cast<GMacroCommand*>(macros->getCommandAt(0));
    EXPECT_STREQ(macro->getName().getText(), "New Command");

    rename("Save Twice");
    EXPECT_STREQ(macro->getName().getText(), "Save Twice");
    EXPECT_STREQ(macro->getTitle().getText(), "Save Twice");
    // Listed at once in the editor's "Macro" category.
    chooseCommand("Macro", "Save Twice");
    ASSERT_EQ(view->getCurrentCommand(), macro);

    selectMacro(0);
    chooseCommand("File", "Save");
    press(panel, GMacroCommandView::kAddCommand); // no step selected: appended
    chooseCommand("Edit", "Trim");
    press(panel, GMacroCommandView::kAddCommand); // after the selected (new) step
    panel->getStepsView()->selectNone();
    panel->getStepsView()->selectRow(0);
    chooseCommand("Edit", "Undo");
    press(panel, GMacroCommandView::kAddCommand);
    EXPECT_EQ(steps(macro), (MacroCommandViewTexts{"Save", "Undo", "Trim"}));
    EXPECT_EQ(panel->getStepsView()->countRows(), 3);
    EXPECT_EQ(panel->getStepsView()->getFirstSelectedRow(), 1);

    press(panel, GMacroCommandView::kRemoveCommand); // the selected "Undo"
    EXPECT_EQ(steps(macro), (MacroCommandViewTexts{"Save", "Trim"}));

    RecordingHandler handler(manager);
    macro->execute(0);
    EXPECT_EQ(handler.ran, (MacroCommandViewTexts{"File/Save", "Edit/Trim"}));
}

TEST_F(MacroEditor, RenamingKeepsTheKeysAndDeletingTakesThemAway)
{
    GMacroCommand* macro = manager.newMacro("Tidy", nullptr);
    macro->appendCommand(manager.findCommand("Edit", "Trim"));
    manager.addKeyCommand("Macro", "Tidy", UKeyCode{'t', 0, UKeyCode::kAlt});
    panel->getMacrosDef()->updateRowCount();
    view->update(&manager, 1); // the editor lists the new category
    selectMacro(0);
    rename("Tidy Up");
    EXPECT_EQ(keyTexts(manager, "Macro", "Tidy Up"), MacroCommandViewTexts{"Alt+T"});
    rename(""); // an empty title is refused
    EXPECT_STREQ(macro->getName().getText(), "Tidy Up");

    chooseCommand("Macro", "Tidy Up");
    ASSERT_EQ(view->getCurrentCommand(), macro);
    press(panel, GMacroCommandView::kDeleteMacro);
    EXPECT_EQ(manager.findCommand("Macro", "Tidy Up"), nullptr);
    EXPECT_TRUE(keyTexts(manager, "Macro", "Tidy Up").empty());
    std::vector<GKeyCommand*> left;
    EXPECT_FALSE(manager.findKeyCommandsByKey(UKeyCode{'t', 0, UKeyCode::kAlt}, left));
    EXPECT_EQ(panel->getMacrosView()->countRows(), 0);
    // The editor no longer acts on the deleted macro.
    EXPECT_EQ(view->getCurrentCommand(), nullptr);
    press(panel, GMacroCommandView::kAddCommand);
}
