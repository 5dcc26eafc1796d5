// Switches, check boxes, up-down boxes and the combo box under a scripted nested loop: the values
// their targets hear for clicks, keys and held presses, and the frames they show.
#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/viewtestsupport.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "frame/gui/skinned/ucombobox.h"
#include "frame/gui/skinned/uswitch.h"
#include "frame/gui/skinned/uupdownbox.h"
#include "scriptedloop.h"

namespace {
using SwitchStrings = std::vector<std::string>;

struct Bench {
    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 400, 400)));
    ChangeLog log;
    template <typename T>
    T* add(T* view)
    {
        window->addView(view);
        view->setTarget(&log, 1);
        return view;
    }
};

UKeyCode keyOf(uint8_t code)
{
    UKeyCode key;
    key.code = code;
    return key;
}
} // namespace

TEST(Switches, EachModeReportsItsValuesForAClick)
{
    struct Case {
        int16_t mode;
        int32_t start;
        bool releasedInside;
        SwitchStrings heard;
        int32_t after;
    };
    const Case cases[] = {
        {USwitchBase::kMomentary, 0, true, {"1", "0"}, 0},
        {USwitchBase::kMomentaryQuiet, 0, true, {"1"}, 0}, // the minimum is set quietly
        {USwitchBase::kToggle, 0, true, {"1"}, 1},
        {USwitchBase::kToggle, 1, true, {"0"}, 0},
        {USwitchBase::kToggle, 0, false, {}, 0}, // released outside: no change
        {USwitchBase::kOnOnly, 1, true, {"1"}, 1},
        {USwitchBase::kToggle | USwitchBase::kEditBracket, 0, true, {"[0]", "[1]", "1"}, 1},
    };
    for (const Case& c : cases) {
        Bench bench;
        ScriptedLoop loop;
        auto* s = bench.add(new USwitch(URect(0, 0, 20, 20), nullptr, c.mode));
        s->getValueObject()->setValue(c.start);
        loop.hold(5, 5);
        loop.hold(c.releasedInside ? 5 : 50, 5).release(c.releasedInside ? 5 : 50, 5);
        EXPECT_TRUE(s->onMouseDown(UPoint(5, 5)));
        EXPECT_EQ(bench.log.heard, c.heard) << "mode " << c.mode << " from " << c.start;
        EXPECT_EQ(s->getValue(), c.after) << "mode " << c.mode;
        EXPECT_FALSE(s->isHilited());
    }
}

TEST(Switches, ActOnPressMenuReturnWheelAndDisabled)
{
    Bench bench;
    ScriptedLoop loop;
    // Acting on the press needs no release inside.
    auto* onPress = bench.add(new USwitch(URect(0, 0, 20, 20), nullptr, USwitchBase::kToggle | USwitchBase::kActOnPress));
    loop.hold(50, 50).release(50, 50);
    onPress->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(onPress->getValue(), 1);

    // The menu mode pops up the value's entries; the third is chosen.
    auto* menu = bench.add(new USwitch(URect(0, 30, 20, 50), new UIntValue(0, 3), nullptr, USwitchBase::kMenu));
    menu->getValueObject()->release();
    loop.popupAnswer = 2;
    menu->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(menu->getValue(), 2);
    EXPECT_EQ(loop.popupTexts.size(), 4u);

    // Return on an on-only switch: maximum, 130 ms, minimum; other keys are not taken.
    bench.log.heard.clear();
    auto* onOnly = bench.add(new USwitch(URect(0, 60, 20, 80), nullptr, USwitchBase::kOnOnly));
    const int32_t before = loop.ticks;
    EXPECT_TRUE(onOnly->onKeyDown(keyOf(4)));
    EXPECT_EQ(bench.log.heard, (SwitchStrings{"1", "0"}));
    EXPECT_EQ(loop.ticks - before, USwitchBase::kKeyPause);
    EXPECT_FALSE(onOnly->onKeyDown(keyOf(7)));

    // The wheel is not a switch's business; a disabled switch takes clicks without a change.
    FMessage wheel("Wheel");
    wheel.setInt("Distance", 3);
    EXPECT_EQ(onOnly->handleMessage(wheel), 0);
    EXPECT_EQ(onOnly->getValue(), 0);
    onOnly->setEnabled(false);
    bench.log.heard.clear();
    EXPECT_TRUE(onOnly->onMouseDown(UPoint(5, 5)));
    EXPECT_TRUE(onOnly->onKeyDown(keyOf(4)));
    EXPECT_TRUE(bench.log.heard.empty());
}

TEST(Switches, StripFramesFollowStateHiliteAndHover)
{
    auto strip = FRef<UBitmap>::adopt(new UBitmap(UPoint(10, 12)));
    Bench bench;
    auto* toggle = bench.add(new USwitch(URect(0, 0, 50, 50), strip.get(), USwitchBase::kToggle));
    EXPECT_EQ(toggle->getFrameHeight(), 3); // 2 states x 2 frames
    EXPECT_EQ(toggle->getSize().getWidth(), 10);
    EXPECT_EQ(toggle->getSize().getHeight(), 3);
    auto* hover = bench.add(new USwitch(URect(0, 0, 50, 50), strip.get(), USwitchBase::kToggle | USwitchBase::kHoverFrames));
    EXPECT_EQ(hover->getFrameHeight(), 2); // 6 frames: integer division

    EXPECT_EQ(hover->getFrameIndex(), 0);
    hover->onMouseEnter(UPoint(1, 1));
    EXPECT_EQ(hover->getFrameIndex(), 2);
    hover->getValueObject()->setValue(1);
    EXPECT_EQ(hover->getFrameIndex(), 5);
    hover->setHilite(true);
    EXPECT_EQ(hover->getFrameIndex(), 4);
    hover->getValueObject()->setEnabled(false);
    EXPECT_EQ(hover->getFrameIndex(), 1); // state 0 while disabled
}

TEST(CheckBoxes, ToggleOnOnlyAndSizes)
{
    Bench bench;
    ScriptedLoop loop;
    auto* box = bench.add(new UCheckBox(URect(0, 0, 100, 20), new UIntValue(0, 100), ""));
    box->getValueObject()->release();
    EXPECT_EQ(box->getSize().getWidth(), 14); // 13 + 1 without a title
    loop.hold(5, 5).release(5, 5);
    box->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(box->getValue(), 100);
    EXPECT_TRUE(box->onKeyDown(keyOf(7)));
    EXPECT_EQ(box->getValue(), 0);
    loop.frames.clear();
    loop.at = 0;
    loop.hold(80, 5).release(80, 5);
    box->onMouseDown(UPoint(5, 5)); // released outside
    EXPECT_EQ(box->getValue(), 0);
    EXPECT_FALSE(box->isHilited());

    auto strip = FRef<UBitmap>::adopt(new UBitmap(UPoint(12, 72)));
    auto* radio = bench.add(new UBitmapRadioButton(URect(0, 30, 100, 50), nullptr, "", strip.get()));
    EXPECT_TRUE(radio->isOnOnly());
    radio->onKeyDown(keyOf(7));
    EXPECT_EQ(radio->getValue(), radio->getMax());
    radio->onKeyDown(keyOf(7)); // stays on
    EXPECT_EQ(radio->getValue(), radio->getMax());
    EXPECT_EQ(radio->getFrameIndex(), 3);
    radio->setEnabled(false);
    radio->setHilite(true);
    EXPECT_EQ(radio->getFrameIndex(), 5);
    radio->getValueObject()->setValue(radio->getMin());
    EXPECT_EQ(radio->getFrameIndex(), 2);
}

TEST(UpDownBoxes, StepsWithAutoRepeatTimings)
{
    Bench bench;
    ScriptedLoop loop; // 10 ms per pass
    auto* pair = bench.add(new UUpDownBox(URect(0, 0, 16, 20), UUpDownBox::kVertical, nullptr, nullptr));
    pair->getValueObject()->setValue(50);
    // Upper half for 210 ms: steps at 0 and 200; then the lower half: steps at 250 and 300.
    loop.hold(8, 2, 0, 21).hold(8, 15, 0, 10).release(8, 15);
    pair->onMouseDown(UPoint(8, 2));
    EXPECT_EQ(bench.log.heard, (SwitchStrings{"51", "52", "51", "50"}));

    bench.log.heard.clear();
    auto* horizontal = bench.add(new UUpDownBox(URect(0, 30, 20, 46), UUpDownBox::kHorizontal, nullptr, nullptr));
    horizontal->getValueObject()->setValue(50);
    loop.frames.clear();
    loop.at = 0;
    loop.hold(2, 38).release(2, 38);
    horizontal->onMouseDown(UPoint(2, 8));
    EXPECT_EQ(bench.log.heard, (SwitchStrings{"49"}));

    // A single button: maximum while held, minimum after; with auto-repeat a fresh press after
    // 300 ms, then every 50 ms.
    for (int32_t style : {UUpDownBox::kArrowDown, UUpDownBox::kArrowDown | UUpDownBox::kAutoRepeat}) {
        bench.log.heard.clear();
        auto* button = bench.add(new UUpDownBox(URect(0, 60, 16, 76), style, nullptr, nullptr));
        loop.frames.clear();
        loop.at = 0;
        loop.hold(5, 65, 0, 40).release(5, 65);
        button->onMouseDown(UPoint(5, 5));
        const SwitchStrings expected = (style & UUpDownBox::kAutoRepeat)
                                     ? SwitchStrings{"100", "0", "100", "0", "100", "0", "100", "0"}
                                     : SwitchStrings{"100", "0"};
        EXPECT_EQ(bench.log.heard, expected) << style;
    }
}

TEST(ComboBoxes, LayoutMenuAndPassword)
{
    Bench bench;
    ScriptedLoop loop;
    auto menu = FRef<UMenu>::adopt(new UMenu(nullptr, 0));
    for (const char* text : {"one", "two", "three"})
        menu->addItem(text);
    auto* combo = new UComboBox(URect(0, 0, 200, 20), 0, "start", menu.get());
    bench.window->addView(combo);
    auto rectOf = [](UView* v) {
        const URect& r = v->getSize();
        return std::vector<int32_t>{r.left, r.top, r.right, r.bottom};
    };
    EXPECT_EQ(rectOf(combo->getEdit()), (std::vector<int32_t>{0, 0, 177, 20}));
    EXPECT_EQ(rectOf(combo->getButton()), (std::vector<int32_t>{181, 1, 198, 18}));
    CmCString text;
    combo->getText(text);
    EXPECT_STREQ(text.getText(), "start");
    loop.popupAnswer = 2;
    loop.release(190, 5);
    combo->getButton()->onMouseDown(UPoint(5, 5));
    combo->getText(text);
    EXPECT_STREQ(text.getText(), "three");
    loop.popupAnswer = -1;
    combo->getButton()->onMouseDown(UPoint(5, 5));
    combo->getText(text);
    EXPECT_STREQ(text.getText(), "three");

    auto password = FRef<UPasswordDisplay>::adopt(new UPasswordDisplay(URect(0, 0, 100, 20), 0, "secret", nullptr, 0));
    password->getText(text);
    EXPECT_STREQ(text.getText(), "secret");
    password->setStyle(password->getStyle() | UPasswordDisplay::kMaskText);
    password->getText(text);
    EXPECT_STREQ(text.getText(), "******");
}
