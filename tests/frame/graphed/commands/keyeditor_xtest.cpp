// The key command editor and its macro panel on a real X server (Xvfb), written as PNG screenshots
// for a person to look at: a command chosen with its keys and a conflicting key typed, then the
// panel shown with a macro and its steps.
#include <gtest/gtest.h>

#include "frame/base/cmstring.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandeditor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gmacrocommandview.h"
#include "frame/graphed/commands/ukeycommanddialogs.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/ukeycodeedit.h"
#include "frame/gui/controls/umatrixview.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {
class KeyEditorOnX11 : public xtest::X11FrameTest {
protected:
    KeyEditorOnX11() : X11FrameTest("Key Editor X11 Tests", "OxbeamXKeys") {}
};
} // namespace

TEST_F(KeyEditorOnX11, TheEditorAndTheMacroPanelAreDrawn)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    GCommandManager manager;
    const GCommandTableRow table[] = {
        {"File", "Save", {'s', 0, UKeyCode::kCtrl}},      {"File", "Open", {'o', 0, UKeyCode::kCtrl}},
        {"Edit", "Undo", {'z', 0, UKeyCode::kCtrl}},      {"Edit", "Redo", {'y', 0, UKeyCode::kCtrl}},
        {"Edit", "Redo", {'z', 0, UKeyCode::kCtrl | UKeyCode::kShift}},
        {"Edit", "Transpose", {}},                        {"Transport", "Start", {' ', 0, 0}},
    };
    manager.registerCommands(table, int32_t(std::size(table)));
    GMacroCommand* macro = manager.newMacro("Save and Start", nullptr);
    macro->appendCommand(manager.findCommand("File", "Save"));
    macro->appendCommand(manager.findCommand("Transport", "Start"));

    auto* editor = new GCommandEditor(&manager);
    GCommandEditorView* view = editor->getEditorView();
    FMessage select("SelectCommand");
    select.setObject("Category", new CmString("Edit"), true);
    select.setObject("Title", new CmString("Redo"), true);
    view->handleMessage(select);
    view->getKeyField()->setKeyCode(UKeyCode{'Z', 0, UKeyCode::kCtrl}); // bound to Undo: named below
    editor->show();
    run(400);
    auto shot = system->readPixels(editor->getLayerWindow());
    ASSERT_TRUE(shot);
    EXPECT_STREQ(view->getInfoLabel()->getName(), "Edit - Undo");
    EXPECT_TRUE(shot->writePng((xtest::outputFolder() / "key-command-editor.png").c_str()));

    editor->showMacros(true);
    ASSERT_TRUE(editor->areMacrosShown());
    auto* panel = static_cast<GMacroCommandView*>(editor->getMacroFrame()->getFirstView());
    panel->getMacrosView()->setCurrentRow(0);
    panel->getMacrosView()->selectRow(0);
    FDependencies::flushDeferred();
    EXPECT_EQ(panel->getStepsView()->countRows(), 2);
    run(400);
    auto withMacros = system->readPixels(editor->getLayerWindow());
    ASSERT_TRUE(withMacros);
    EXPECT_GT(withMacros->getHeight(), shot->getHeight());
    EXPECT_TRUE(withMacros->writePng((xtest::outputFolder() / "macro-editor.png").c_str()));
    editor->close();
    editor->release();
}
