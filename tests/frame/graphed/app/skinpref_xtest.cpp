// The skin preference page in the preferences dialog on a real X server (Xvfb), written as a PNG
// screenshot for a person to look at: two packs listed, the one with a preview chosen.
#include <gtest/gtest.h>

#include "apptesting.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/gpreferenceeditor.h"
#include "frame/graphed/app/gskinpref.h"
#include "frame/gui/skins/fskinmanager.h"
#include "frame/values/ustringvalue.h"
#include "platform/draw/drawsurface.h"
#include "skinpacks.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {
class SkinPreferenceOnX11 : public xtest::X11FrameTest {
protected:
    SkinPreferenceOnX11() : X11FrameTest("Skin Preference X11 Tests", "OxbeamXSkinPref") {}
};
} // namespace

TEST_F(SkinPreferenceOnX11, ThePageShowsTheChosenPack)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    TestApplication application;
    skintest::ScratchFolder folder;
    skinpacks::writePacks(folder.path, application.getName().getText());
    application.setSkinManager(new FSkinManager(application.getName().getText(), folder.path.c_str()));
    ASSERT_TRUE(GSkinPreference::registerPreference());
    auto* preference = static_cast<GSkinPreference*>(GPreferenceManager::get()->getPreference({"User Interface", "Skins"}));
    ASSERT_TRUE(preference);

    auto* editor = new GPreferenceEditor(*GPreferenceManager::get(), 1);
    EXPECT_STREQ(editor->getTitleText(), "User Interface-Skins");
    ASSERT_TRUE(preference->getView());
    preference->getView()->getSkinList()->setUserValue(1); // Green, with its preview
    editor->show();
    run(400);
    auto shot = system->readPixels(editor->getLayerWindow());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->writePng((xtest::outputFolder() / "skin-preference.png").c_str()));
    editor->close();
    editor->release();
}
