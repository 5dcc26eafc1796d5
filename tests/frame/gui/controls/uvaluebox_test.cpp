// Value boxes: the keys, the wheel and stepping by the range, the three mouse modes through the
// real loop (click steps with auto-repeat, vertical drag, text entry), the arrows, Ctrl-click and
// the value area's layout.
#include <string>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/controls/urationalvaluebox.h"
#include "frame/gui/controls/usegmentedvaluebox.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/values/urationalvalue.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/values/uvalue.h"
#include "scripteddialog.h"

namespace {

bool keyDown(UValueBox& box, uint8_t code, uint8_t character = 0, uint8_t modifiers = 0)
{
    UKeyCode key;
    key.set(character, code, modifiers);
    return box.onKeyDown(key);
}

int32_t wheel(UValueBox& box, int32_t distance)
{
    FMessage message("Wheel");
    message.setInt("Distance", distance);
    return box.handleMessage(message);
}

TEST(ValueBox, KeysStepByUnitsAndStopAtTheEnds)
{
    UValueBox box(URect(0, 0, 60, 20), 0, 50, 0, 100, nullptr, 0);
    struct Case {
        uint8_t code;
        uint8_t character;
        uint8_t modifiers;
        int32_t start;
        int32_t expected;
    };
    const Case cases[] = {
        {UKeys::kEnd, 0, 0, 50, 0},        {UKeys::kHome, 0, 0, 50, 100},
        {UKeys::kUp, 0, 0, 50, 51},        {UKeys::kDown, 0, 0, 50, 49},
        {UKeys::kPageUp, 0, 0, 50, 60},    {UKeys::kPageUp, 0, 0, 99, 100},
        {UKeys::kPageDown, 0, 0, 5, 0},    {0, '+', UKeyCode::kCtrl, 50, 51},
        {0, '-', UKeyCode::kCtrl, 50, 49},
    };
    for (const Case& c : cases) {
        box.setValue(c.start);
        EXPECT_TRUE(keyDown(box, c.code, c.character, c.modifiers));
        EXPECT_EQ(box.getValue(), c.expected) << int(c.code) << " " << c.character;
    }
}

TEST(ValueBox, WideRangesStepByOnePercentUnlessWholeStepsAreAsked)
{
    UValueBox wide(URect(0, 0, 60, 20), 0, 500, 0, 1000, nullptr, 0);
    EXPECT_EQ(wheel(wide, 1), 1);
    EXPECT_EQ(wide.getValue(), 510);
    wide.step(-3);
    EXPECT_EQ(wide.getValue(), 480);
    EXPECT_TRUE(keyDown(wide, UKeys::kUp));
    EXPECT_EQ(wide.getValue(), 481) << "keys always step by units";
    wide.getValueObject()->setFlag8000(true);
    wheel(wide, -1);
    EXPECT_EQ(wide.getValue(), 480);

    UValueBox narrow(URect(0, 0, 60, 20), 0, 50, 0, 100, nullptr, 0);
    wheel(narrow, 2);
    EXPECT_EQ(narrow.getValue(), 51);
    narrow.getValueObject()->setStyle(4);
    wheel(narrow, 2);
    EXPECT_EQ(narrow.getValue(), 50) << "style 4 turns the wheel round";
    narrow.getValueObject()->setEnabled(false);
    EXPECT_EQ(wheel(narrow, 1), 1) << "a disabled box still takes the wheel";
    EXPECT_EQ(narrow.getValue(), 50);
}

TEST(ValueBox, TheValueAreaLeavesRoomForArrowsAndBarAndTheDefaultIsTheMiddle)
{
    UValueBox plain(URect(0, 0, 60, 20), 0, 10, -10, 31, nullptr, 0);
    EXPECT_EQ(plain.getClientRect().right, 50);
    EXPECT_EQ(plain.getDefaultValue(), 10) << "-10 + 41 / 2";
    UValueBox led(URect(0, 0, 60, 20), UTextDisplay::kLed | UValueBox::kValueBar, nullptr, nullptr, 0);
    EXPECT_EQ(led.getClientRect().right, 54);
    EXPECT_EQ(led.getClientRect().bottom, 15);
    UValueBox bare(URect(0, 0, 60, 20), UValueBox::kNoArrows, nullptr, nullptr, 0);
    EXPECT_EQ(bare.getClientRect().right, 60);
    EXPECT_EQ(bare.getSize().getWidth(), 60) << "a box without a name is never sized";
}

TEST(SegmentedValueBox, KeepsTheValuesTextTakesEveryKeyAndPostsNoClick)
{
    auto* value = new UIntValue(0, 100);
    value->setValue(42);
    value->setImmediateNotify(true);
    USegmentedValueBox box(URect(0, 0, 150, 20), 0, "Bars", value);
    EXPECT_EQ(std::string(box.getValueText().getText()), "42");
    EXPECT_EQ(box.getMargin(), 100);
    EXPECT_TRUE(box.wantsFocus());
    value->setValue(7);
    EXPECT_EQ(std::string(box.getValueText().getText()), "7");
    UKeyCode key;
    key.set('x', 0, 0);
    EXPECT_TRUE(box.onKeyDown(key));
    EXPECT_FALSE(box.onMouseDown(UPoint(3, 3))) << "no child takes it and no message is posted";
    EXPECT_EQ(box.getSegment(), 0);
    value->release();
}

TEST(RationalValueBox, TheUpDownPairsFollowTheFractionAndChangeItWithinTheirRanges)
{
    URationalValueBox own(URect(0, 0, 60, 20), 0, nullptr, nullptr);
    CmCString text;
    own.getValueObject()->getText(text);
    EXPECT_EQ(own.getNumeratorValue()->getValue(), 1);
    EXPECT_EQ(own.getDenominatorValue()->getValue(), 1);

    auto* fraction = new URationalValue();
    fraction->setImmediateNotify(true);
    fraction->setRational(3, 4);
    URationalValueBox box(URect(0, 0, 60, 20), 0, nullptr, fraction);
    UControl* numerator = box.getNumeratorBox();
    UControl* denominator = box.getDenominatorBox();
    EXPECT_EQ(numerator->getValue(), 3);
    EXPECT_EQ(denominator->getValue(), 4);
    numerator->onMouseDown(UPoint(2, 2)); // the upper half
    EXPECT_EQ(fraction->getNumerator(), 4);
    EXPECT_EQ(fraction->getDenominator(), 4) << "one user change of the fraction";
    fraction->setRational(3, 1);
    const int32_t lower = denominator->getHeight() - 2;
    denominator->onMouseDown(UPoint(2, lower));
    EXPECT_EQ(fraction->getDenominator(), 1) << "the denominator stops at 1";
    denominator->setValue(10000);
    denominator->onMouseDown(UPoint(2, 1));
    EXPECT_EQ(denominator->getValue(), 10000) << "and at 10000";
    fraction->setEnabled(false);
    EXPECT_FALSE(box.isEnabled()) << "a disabled fraction disables the whole box";
    fraction->setRational(5, 8);
    EXPECT_EQ(numerator->getValue(), 3) << "the pairs stop following while it is disabled";
    box.getTextField()->setText("6/8");
    EXPECT_EQ(fraction->getNumerator(), 5) << "the text field does not take text for a disabled fraction";
    fraction->setEnabled(true);
    box.getTextField()->setText("7/8");
    EXPECT_EQ(fraction->getNumerator(), 7);
    EXPECT_EQ(numerator->getValue(), 7);
    fraction->release();
}

class ValueBoxDialog : public ScriptedDialogTest {
protected:
    ValueBoxDialog() : ScriptedDialogTest("ValueBoxApp") {}
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        box = new UValueBox(URect(20, 20, 100, 42), 0, 50, 0, 100, nullptr, 0);
        dialog->addView(box);
        dialog->addOkCancelButtons(1, 2);
    }
    void TearDown() override
    {
        UValueBox::setMouseMode(UValueBox::kTextOnClick);
        ScriptedDialogTest::TearDown();
    }
    void press(int32_t x, int32_t y, int32_t button = platform::ButtonLeft)
    {
        step([=, this] {
            const UPoint p = screenPoint(box, x, y);
            system->headless()->moveMouse(p.x, p.y);
            system->headless()->pressButton(button);
        });
    }
    void moveTo(int32_t x, int32_t y)
    {
        step([=, this] {
            const UPoint p = screenPoint(box, x, y);
            system->headless()->moveMouse(p.x, p.y);
        });
        step([] {});
    }
    void release(int32_t button = platform::ButtonLeft)
    {
        step([=, this] { system->headless()->releaseButton(button); });
        step([] {});
    }

    // Clicks in the stepping modes first wait out the double-click time.
    void settle()
    {
        for (int i = 0; i < 80; ++i)
            step([] { UController::sleep(10); });
    }

    UValueBox* box = nullptr;
};

TEST_F(ValueBoxDialog, ClickModeStepsOncePerShortClickLeftDownRightUp)
{
    UValueBox::setMouseMode(UValueBox::kClickSteps);
    clickOn(box, 20, 8);
    settle();
    step([this] { EXPECT_EQ(box->getValue(), 49); });
    step([this] {
        const UPoint p = screenPoint(box, 20, 8);
        system->headless()->click(p.x, p.y, platform::ButtonRight);
    });
    settle();
    finish();
    EXPECT_EQ(box->getValue(), 50);
}

TEST_F(ValueBoxDialog, DragModeStepsAtOnceThenEveryThreePixels)
{
    UValueBox::setMouseMode(UValueBox::kDragSteps);
    int32_t afterFirstPixel = -1;
    press(20, 10);
    settle();
    moveTo(20, 9);
    step([] {});
    step([&] { afterFirstPixel = box->getValue(); });
    moveTo(20, 3);
    release();
    finish();
    EXPECT_EQ(afterFirstPixel, 51) << "the first pixel up steps at once";
    EXPECT_EQ(box->getValue(), 53) << "then one step per 3 pixels";
}

TEST_F(ValueBoxDialog, TextModeOpensTextEntryAndTypedNumbersAreTaken)
{
    clickOn(box, 20, 8);
    step([this] { EXPECT_TRUE(box->getCell().isOpen()); });
    type("77");
    key(kReturn);
    finish();
    EXPECT_EQ(box->getValue(), 77);
}

TEST_F(ValueBoxDialog, AnArrowStepsByUnitsAndCtrlClickSetsTheDefault)
{
    box->setValue(10);
    const int32_t arrowX = box->getClientRect().right + 4;
    press(arrowX, 3);
    release();
    step([this] { EXPECT_EQ(box->getValue(), 11) << "the upper arrow"; });
    press(arrowX, box->getSize().getHeight() - 3);
    release();
    step([this] { EXPECT_EQ(box->getValue(), 10) << "the lower arrow"; });
    step([this] { system->headless()->pressKey(kControl); });
    press(arrowX, 3);
    release();
    step([this] { system->headless()->releaseKey(kControl); });
    finish();
    EXPECT_EQ(box->getValue(), 50) << "Ctrl-click sets the default value";
}

} // namespace
