// On a real X server (Xvfb): a dialog built from the test skin (its background picture, a plain and
// a bitmap slider, a knob, a film-strip knob, a label and a text row) is shown and its screenshot
// written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/udialog.h"
#include "frame/gui/skins/uiwizard.h"
#include "kindsskin.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"
#include "testskin.h"

namespace {

class SkinWindow : public xtest::X11ShownFrameTest {
protected:
    SkinWindow() : X11ShownFrameTest("Skin Tests", "OxbeamXSkin") {}

    void TearDown() override
    {
        UIWizard::getInstance()->setDescription(nullptr);
        UScheme::getDefaultScheme()->resetToSystem();
        X11FrameTest::TearDown();
    }
};

TEST_F(SkinWindow, ADialogBuiltFromTheSkin)
{
    skintest::ScratchFolder folder;
    skintest::writeSkin(folder.path);
    UIWizard* wizard = UIWizard::getInstance();
    ASSERT_TRUE(wizard->loadDescription((folder.path / "skin.xml").c_str())) << wizard->getErrorText();

    skintest::ValueDelegate delegate;
    delegate.getValue("Level")->setValue(70);
    delegate.getValue("Pan")->setValue(30);
    delegate.getValue("Gain")->setValue(50);
    delegate.getValue("Drive")->setValue(80);
    UView* content = wizard->createView("Mixer", &delegate, nullptr);
    ASSERT_NE(content, nullptr);
    const URect size = content->getSize();
    auto* dialog = new UDialog(URect(60, 60, 60 + size.right + 20, 60 + size.bottom + 40), 0x20, "Mixer");
    content->setSize(URect(10, 10, 10 + size.right, 10 + size.bottom), false);
    dialog->addView(content);
    dialog->show();
    run(300);

    system->presentAll();
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "skin-dialog.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    dialog->close();
    run(50);
}

TEST_F(SkinWindow, TheSwitchToggleAndGroupKindsInAWindow)
{
    skintest::ScratchFolder folder;
    skintest::writeKindsSkin(folder.path);
    UIWizard* wizard = UIWizard::getInstance();
    ASSERT_TRUE(wizard->loadDescription((folder.path / "skin.xml").c_str())) << wizard->getErrorText();

    skintest::ValueDelegate delegate;
    for (const char* on : {"Arm", "Loop", "Solo", "Link"})
        delegate.getValue(on)->setValue(100);
    delegate.getValue("Meter")->setValue(60);
    delegate.getValue("Mode")->setValue(1);
    UView* content = wizard->createView("Kinds", &delegate, nullptr);
    ASSERT_NE(content, nullptr);
    const URect size = content->getSize();
    auto* dialog = new UDialog(URect(40, 40, 40 + size.right + 20, 40 + size.bottom + 40), 0x20, "Kinds");
    content->setSize(URect(10, 10, 10 + size.right, 10 + size.bottom), false);
    dialog->addView(content);
    dialog->show();
    run(300);

    system->presentAll();
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "skin-kinds.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    dialog->close();
    run(50);
}

} // namespace
