// On a real X server (Xvfb), driven by another program (xdotool): a tool dialog with sliders, a knob,
// an option menu and tooltips is dragged, turned, chosen from and hovered, and its screenshot written
// as PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frame/gui/core/udialog.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/utooltipcontrol.h"
#include "frame/gui/skinned/ucontrolmodes.h"
#include "frame/gui/skinned/uknob.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/gui/skinned/uslider.h"
#include "frame/gui/skinned/utooltipcollection.h"
#include "frame/values/uvalue.h"
#include "platform/window/menusystem.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"
#include "support/xdotool.h"

namespace {

class SkinnedControls : public xtest::X11ShownFrameTest {
protected:
    SkinnedControls() : X11ShownFrameTest("Skinned Control Tests", "OxbeamXSkinned") {}

    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        XTEST_REQUIRE_XDOTOOL();
        X11ShownFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Popup menus run on the same display.
        platform::MenuSystem::get().attach(system.get());
    }
    void TearDown() override
    {
        UControlModes::setKnobMode(UControlModes::kCircular);
        platform::MenuSystem::get().attach(nullptr);
        X11FrameTest::TearDown();
    }
    void xdotool(const std::string& arguments)
    {
        EXPECT_EQ(xtest::runXdotool(controller, arguments), 0) << arguments;
        run(150);
    }
    static std::string at(UView* view, int32_t x, int32_t y) { return xtest::screenPoint(view, x, y); }
};

TEST_F(SkinnedControls, ADialogWithSlidersAKnobAnOptionMenuAndATooltip)
{
    auto* dialog = new UDialog(URect(60, 60, 460, 300), 0x20, "Channel");
    auto* fader = new USlider(URect(20, 20, 46, 180), USlider::kVertical | USlider::kJumpMode, 20, 0, 100);
    fader->setTooltip("Volume");
    auto* pan = new USlider(URect(70, 20, 186, 42), USlider::kJumpMode | USlider::kBorder, 0, 0, 100);
    auto* knob = new UKnob(URect(80, 70, 120, 110), 0, 0, 0, 100);
    knob->setTooltip("Gain");
    UMenu* menu = new UMenu("Input");
    menu->addItem("Mono");
    menu->addItem("Stereo");
    menu->addItem("Surround");
    auto* input = new UOptionMenu(URect(200, 20, 340, 42), UTextDisplay::kFramed, menu, "", 0, false);
    menu->release(); // the option menu holds it
    for (UView* view : {static_cast<UView*>(fader), static_cast<UView*>(pan), static_cast<UView*>(knob),
                        static_cast<UView*>(input)})
        dialog->addView(view);
    dialog->show();
    run(200);

    // The fader's handle is dragged up by 80 of its 150 pixels of travel.
    URect handle;
    fader->getHandleRect(handle, fader->getValueObject()->getNormalized(), nullptr);
    const int32_t grabY = (handle.top + handle.bottom) / 2;
    xdotool("mousemove " + at(fader, 13, grabY) + " mousedown 1 mousemove " + at(fader, 13, grabY - 40) +
            " mousemove " + at(fader, 13, grabY - 80) + " sleep 0.2 mouseup 1");
    EXPECT_NEAR(fader->getValueObject()->getValue(), 73, 2);

    // The pan slider jumps under a press beside its handle.
    xdotool("mousemove " + at(pan, 58, 10) + " click 1");
    EXPECT_NEAR(pan->getValueObject()->getValue(), 51, 2);

    // The knob turns by a linear drag: 100 pixels up is half its range.
    UControlModes::setKnobMode(UControlModes::kLinear);
    xdotool("mousemove " + at(knob, 20, 20) + " mousedown 1 mousemove " + at(knob, 20, -30) + " mousemove " +
            at(knob, 20, -80) + " sleep 0.2 mouseup 1");
    EXPECT_EQ(knob->getValueObject()->getValue(), 50);

    // The option menu pops up over itself under the press; the release on the last entry chooses it.
    const int32_t row = UMenu::getItemHeight();
    xdotool("mousemove " + at(input, 20, 10) + " mousedown 1 sleep 0.3 mousemove " +
            at(input, 20, 3 + 2 * row + row / 2) + " sleep 0.1 mouseup 1");
    EXPECT_EQ(input->getValueObject()->getValue(), 2);

    // Resting over the knob shows its tooltip.
    xdotool("mousemove " + at(knob, 20, 20) + " sleep 0.2 mousemove " + at(knob, 22, 22));
    run(200);
    EXPECT_EQ(UToolTipCollection::get().getCurrentView(), knob);
    ASSERT_NE(dialog->getTooltipControl(), nullptr);
    EXPECT_STREQ(dialog->getTooltipControl()->getText(), "Gain");
    EXPECT_TRUE(dialog->getTooltipControl()->isVisible());

    system->presentAll();
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "skinned-controls.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    dialog->close();
    run(50);
}

} // namespace
