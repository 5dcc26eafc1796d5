// The preferences dialog and the open-document options on a real X server (Xvfb), written as PNG
// screenshots for a person to look at: the user-interface page with its rows, and the start-up
// dialog listing two recent documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apptesting.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/gopendocumentoptions.h"
#include "frame/graphed/app/gpreferenceeditor.h"
#include "frame/graphed/app/grecentdocuments.h"
#include "frame/gui/skinned/ustringlist.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

OX_REGISTER_CLASS(TestDocument, 0)

namespace {
class PreferencesOnX11 : public xtest::X11FrameTest {
protected:
    PreferencesOnX11() : X11FrameTest("Preferences X11 Tests", "OxbeamXPrefs") {}
};
} // namespace

TEST_F(PreferencesOnX11, ThePreferencesAndTheOpenOptionsAreDrawn)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    TestApplication application;
    GApplication::registerPreferences(0x7F);

    auto* editor = new GPreferenceEditor(*GPreferenceManager::get(), 0);
    EXPECT_STREQ(editor->getTitleText(), "User Interface");
    editor->show();
    run(400);
    auto shot = system->readPixels(editor->getLayerWindow());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->writePng((xtest::outputFolder() / "preferences.png").c_str()));
    editor->close();
    editor->release();

    TemporaryFolder folder;
    std::filesystem::create_directories(folder.file("a"));
    std::filesystem::create_directories(folder.file("b"));
    for (const char* name : {"a/Song.oxt", "b/Song.oxt"}) {
        std::ofstream(folder.file(name)) << "x";
        FNPath path(folder.file(name).c_str(), FNPath::kFile);
        application.addRecentDocument(&path);
    }
    auto* options = new GOpenDocumentOptions;
    EXPECT_TRUE(options->showsFullPaths()); // two files of one name
    EXPECT_EQ(options->getList()->countStrings(), 2);
    options->show();
    run(400);
    auto optionsShot = system->readPixels(options->getLayerWindow());
    ASSERT_TRUE(optionsShot);
    EXPECT_TRUE(optionsShot->writePng((xtest::outputFolder() / "open-options.png").c_str()));
    options->close();
    options->release();
    GRecentDocumentPaths::get().removeAll();
}
