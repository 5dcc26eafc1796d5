// Standard buttons: sizes from the skin's on/off picture (or the fallbacks without one), the
// background by switch mode, standard icons and texts, and the row form's place and first state.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "project/pstdbutton.h"

namespace {

// Each test leaves the wizard with an empty skin.
class StdButtons : public ::testing::Test {
protected:
    void TearDown() override { UIWizard::getInstance()->setDescription(nullptr); }
    // A skin with a 24 by 80 on/off button, a push button, and the snap icon.
    void loadSkin()
    {
        auto* skin = new UIDescription;
        onOff = new UBitmap(UPoint(24, 80));
        push = new UBitmap(UPoint(24, 20));
        snapIcon = new UBitmap(UPoint(16, 16));
        skin->addBitmap("bmOnOffButton", onOff);
        skin->addBitmap("bmPushButton", push);
        skin->addBitmap("bmSnapIcon", snapIcon);
        UIWizard::getInstance()->setDescription(skin);
    }
    UBitmap* onOff = nullptr; // the skin's
    UBitmap* push = nullptr;
    UBitmap* snapIcon = nullptr;
};

} // namespace

TEST_F(StdButtons, SizesComeFromTheSkinOrTheFallbacks)
{
    UIWizard::getInstance()->setDescription(nullptr);
    EXPECT_EQ(PStdButton::getButtonWidth(), 30);
    EXPECT_EQ(PStdButton::getButtonHeight(), 28);
    loadSkin();
    EXPECT_EQ(PStdButton::getButtonWidth(), 24);
    EXPECT_EQ(PStdButton::getButtonHeight(), 20);
}

TEST_F(StdButtons, BackgroundFollowsTheModeAndIconsAndTextsTheId)
{
    loadSkin();
    EXPECT_EQ(PStdButton::getBackground(3), push);
    EXPECT_EQ(PStdButton::getBackground(0x100), push);
    EXPECT_EQ(PStdButton::getBackground(1), onOff);
    EXPECT_EQ(PStdButton::getBackground(PStdButton::kToggleMode), onOff);

    EXPECT_EQ(PStdButton::getStandardIcon(PStdButton::kSnap), snapIcon);
    EXPECT_STREQ(PStdButton::getStandardText(PStdButton::kSnap), "Snap");
    EXPECT_STREQ(PStdButton::getStandardText(PStdButton::kAutoscroll), "Autoscroll");
    EXPECT_EQ(PStdButton::getStandardText(PStdButton::kAutoscroll + 1), nullptr);
    EXPECT_EQ(PStdButton::getStandardIcon(19999), nullptr);

    UIntValue target;
    FRef<PStdButton> pushed = fAdopt(new PStdButton(40, PStdButton::kPlay, &target, int16_t(3), nullptr));
    EXPECT_EQ(pushed->getBitmap(), push);
    EXPECT_STREQ(pushed->getTooltip(), "Play");
    EXPECT_STREQ(pushed->getName(), "Play");
    EXPECT_EQ(pushed->getValueObject()->getValue(), 0);

    FRef<PStdButton> unknown = fAdopt(new PStdButton(0, 12345, &target, int16_t(1), nullptr));
    EXPECT_EQ(unknown->getSecondIcon(), nullptr);
    EXPECT_STREQ(unknown->getTooltip(), "");
    EXPECT_STREQ(unknown->getName(), "");
}

TEST_F(StdButtons, RowButtonsSitSideBySideAndTheFirstStartsOn)
{
    loadSkin();
    UIntValue target;
    FRef<PStdButton> first = fAdopt(new PStdButton(0, PStdButton::kSnap, &target, "Mine"));
    FRef<PStdButton> third = fAdopt(new PStdButton(2, PStdButton::kLoop, &target, nullptr));
    EXPECT_EQ(first->getValueObject()->getValue(), 1);
    EXPECT_EQ(third->getValueObject()->getValue(), 0);
    EXPECT_EQ(third->getSize().left, 2 * 24);
    EXPECT_STREQ(first->getTooltip(), "Mine");
    EXPECT_EQ(first->getValueObject()->getTag(), PStdButton::kSnap);
    EXPECT_EQ(first->getMode(), PStdButton::kToggleMode);
    EXPECT_EQ(first->getSecondIcon(), snapIcon);

    // Bound to a value: the button changes that value.
    FRef<UValue> shared = fAdopt(static_cast<UValue*>(new UIntValue(0, 1)));
    FRef<PStdButton> bound = fAdopt(new PStdButton(0, PStdButton::kLoop, shared.get(), int16_t(1), nullptr));
    EXPECT_EQ(bound->getValueObject(), shared.get());
    FRef<PStdButton> copy = fAdopt(static_cast<PStdButton*>(bound->clone()));
    EXPECT_EQ(copy->getValueObject(), shared.get());
    EXPECT_STREQ(copy->getTooltip(), "Loop");
}
