// On a real X server (Xvfb): the program's own skin loaded, its colour picker built by its controller
// and a sampler of the skin's pictured controls and tool buttons shown in dialogs, their screenshots
// written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/controls/uscheme.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/ucolorsetup.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/skinned/udialog.h"
#include "frame/gui/skins/testskin.h"
#include "frame/gui/skins/uiwizard.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

// A layout of the skin's pictured controls, laid over the real skin for the picture.
constexpr const char* kSampler = R"(<skin><templates>
<template name="SkinSampler" size="0,0,424,236">
  <label title="Gain" size="8,8,40,18"/>
  <label title="Pan" size="48,8,40,18"/>
  <label title="Drive" size="88,8,40,18"/>
  <knob name="Gain" bitmap="bmKnob" size="12,28,32,32"/>
  <knob name="Pan" bitmap="bmKnob" size="52,28,32,32"/>
  <knob name="Drive" bitmap="bmKnob" size="92,28,32,32"/>
  <slider name="Balance" size="8,72,120,14" style="horizontal" handle="bmSliderHandleH" background="bmSliderBackH"/>
  <valuebox name="Tempo" size="8,96,120,22" style="horiz-valuebar"/>
  <edit name="Title" size="8,126,120,22"/>
  <button name="Apply" title="Apply" size="8,164,120,24"/>
  <slider name="Level" size="140,8,14,144" style="vertical" handle="bmSliderHandleV" background="bmSliderBackV"/>
  <bitmapscale name="Level" bitmap="bmMeterLit" background="bmMeterUnlit" style="vertical" size="162,8,8,120"/>
  <scrollbar name="Rows" bitmaps="bmsScrollBar" style="vertical" size="184,8,14,180"/>
  <expandable name="Section" title="Section" style="title" size="212,8,204,22"/>
  <scrollbar name="Columns" bitmaps="bmsScrollBar" style="horizontal" size="212,174,204,14"/>
</template>
</templates></skin>)";

class ProgramSkinWindow : public xtest::X11FrameTest {
protected:
    ProgramSkinWindow() : X11FrameTest("Program Skin Tests", "OxbeamXProgramSkin") {}

    USchemeDescription savedMetrics;

    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        X11FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UScheme::getDefaultScheme()->exportMetrics(savedMetrics, true);
        UIWizard* wizard = UIWizard::getInstance();
        ASSERT_TRUE(wizard->loadDescription(findResourceFile("skin/skin.xml").c_str())) << wizard->getErrorText();
        ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
        ASSERT_TRUE(frame.show());
    }
    void TearDown() override
    {
        UIWizard::getInstance()->setDescription(nullptr);
        UScheme::getDefaultScheme()->applyDescription(savedMetrics);
        UScheme::getDefaultScheme()->resetToSystem();
        X11FrameTest::TearDown();
    }

    // Shows the view in a dialog of its size and writes the frame's picture.
    void shoot(UView* content, const char* title, const char* file)
    {
        const URect size = content->getSize();
        const int32_t width = size.getWidth(), height = size.getHeight();
        auto* dialog = new UDialog(URect(40, 40, 40 + width + 32, 40 + height + 48), 0x20, title);
        content->setSize(URect(16, 16, 16 + width, 16 + height), false);
        dialog->addView(content);
        dialog->show();
        run(300);
        system->presentAll();
        auto shot = system->readPixels(frame.getFrameWindow());
        ASSERT_TRUE(shot);
        const auto png = xtest::outputFolder() / file;
        EXPECT_TRUE(shot->writePng(png.c_str()));
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
        dialog->close();
        run(50);
    }
};

TEST_F(ProgramSkinWindow, TheColourPickerFromTheSkin)
{
    FRef<UColorSet> custom = FRef<UColorSet>::adopt(new UColorSet("Track Colors"));
    const unsigned colours[] = {0x4C9BE8, 0x56C878, 0xE8B43C, 0xDE5048, 0x9A6AE0, 0x40C0C0};
    for (int32_t i = 0; i < 6; ++i)
        custom->setColor(("Track " + std::to_string(i + 1)).c_str(), UColor(colours[i]), -1);
    auto controller = FRef<UColorSetupController>::adopt(
        new UColorSetupController(nullptr, custom.get(), UColorSetupController::kDefaultTemplate));
    UView* content = UIWizard::getInstance()->createView(UColorSetupController::kDefaultTemplate, controller.get(), nullptr);
    ASSERT_NE(content, nullptr);
    // The skin's own layout, not the built-in one: the controller made its parts into it.
    EXPECT_NE(controller->getRoundSelector(), nullptr);
    EXPECT_NE(controller->getStandardController(), nullptr);
    EXPECT_EQ(content->getWidth(), 476);
    shoot(content, "Color Setup", "program-skin-color-setup.png");
}

TEST_F(ProgramSkinWindow, TheSkinsPicturedControls)
{
    UIWizard* wizard = UIWizard::getInstance();
    ASSERT_TRUE(wizard->addDescriptionText(kSampler, "sampler")) << wizard->getErrorText();
    skintest::ValueDelegate delegate;
    delegate.getValue("Gain")->setValue(70);
    delegate.getValue("Pan")->setValue(50);
    delegate.getValue("Drive")->setValue(25);
    delegate.getValue("Balance")->setValue(40);
    delegate.getValue("Tempo")->setValue(60);
    delegate.getValue("Level")->setValue(80);
    UView* content = wizard->createView("SkinSampler", &delegate, nullptr);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getViewCount(), 15);
    // The editors' tool buttons below, with the skin's tool icons.
    auto* tools = new GToolGroup(8);
    tools->addTool(new GSelectTool);
    tools->addTool(new GSizeTool);
    tools->addTool(new GDrawTool);
    tools->addOptionTool(new GLineTool);
    tools->setSize(URect(8, 200, 8 + tools->getWidth(), 200 + tools->getHeight()), false);
    content->addView(tools);
    shoot(content, "Skin", "program-skin-controls.png");
}

} // namespace
