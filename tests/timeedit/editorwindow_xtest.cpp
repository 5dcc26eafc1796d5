// An editor window opened by Return from a project window on a real X server (Xvfb): two parts of
// one track, titled by their names, with their notes; saved as a PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "editorfixture.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"

using namespace editortest;

namespace {

class EditorWindowOnX11 : public xtest::X11FrameTest {
protected:
    EditorWindowOnX11() : X11FrameTest("Editor Window X11 Tests", "OxbeamXEditorWindow") {}
};

} // namespace

TEST_F(EditorWindowOnX11, ReturnOpensTheEditorOfTheSelectedParts)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto partEditor = fAdopt(new MTimeEditorConstructor("MPartEvent", "MEditUnitController", &makePartUnit));
    MEditorConstructor::registerConstructor(partEditor.get());
    {
        Project project;
        ProjectWindow projectWindow(project);
        projectWindow.view->selected = project.list({"Intro", "Verse"});
        EXPECT_EQ(projectWindow.send("Edit", "Open/Close Editor"), 1);
        ASSERT_EQ(projectWindow.view->openedCount, 1);
        auto* editor = fCast<UWindow>(UDesktop::getFrontWindow());
        ASSERT_NE(editor, nullptr);
        EXPECT_STREQ(editor->getName(), "Intro (Verse)");
        run(300);
        EXPECT_TRUE(shoot("editor-window-two-parts.png"));
        EXPECT_TRUE(childrenDrawn(*editor));
        editor->close();
        run(50);
    }
    MEditorConstructor::unregisterConstructor(partEditor.get());
}
