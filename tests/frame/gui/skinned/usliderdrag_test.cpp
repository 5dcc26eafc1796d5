// Sliders under a scripted nested loop: the values that presses, drags, ramps, modifier keys and keys
// reach in each mouse mode, and the handle geometry of both orientations.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/viewtestsupport.h"
#include "frame/gui/skinned/ucontrolmodes.h"
#include "frame/gui/skinned/uslider.h"
#include "scriptedloop.h"

namespace {
using SliderDragStrings = std::vector<std::string>;
constexpr int32_t kShift = 1, kAlt = 2, kCtrl = 4;

// A slider at the window's origin (local coordinates are screen coordinates), its value bound to a
// change log.
struct SliderBench {
    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 600, 600)));
    USlider* slider;
    ChangeLog log;

    SliderBench(const URect& rect, int32_t style, int32_t value, int32_t min, int32_t max)
    {
        slider = new USlider(rect, style, value, min, max);
        window->addView(slider);
        slider->setTarget(&log, 1);
    }
    int32_t value() const { return slider->getValueObject()->getValue(); }
};

class SliderDrag : public ::testing::Test {
protected:
    void SetUp() override { UControlModes::setSliderMode(UControlModes::kJump); }
    void TearDown() override { UControlModes::setSliderMode(UControlModes::kJump); }
    ScriptedLoop loop;
};
} // namespace

TEST_F(SliderDrag, DefaultValueIsTheMiddleAndHandleSizeFollowsTheStyle)
{
    EXPECT_EQ(SliderBench(URect(0, 0, 20, 110), USlider::kVertical, 0, 0, 100).slider->getDefaultValue(), 50);
    EXPECT_EQ(SliderBench(URect(0, 0, 20, 110), USlider::kVertical, 0, 0, 1).slider->getDefaultValue(), 0);
    EXPECT_EQ(SliderBench(URect(0, 0, 20, 110), USlider::kVertical, 0, 0, 1).slider->getHandleSize(), 10);
    EXPECT_EQ(SliderBench(URect(0, 0, 116, 20), 0, 0, 0, 1).slider->getHandleSize(), 16);
}

TEST_F(SliderDrag, PressesAndDragsReachTheValuesOfTheirModes)
{
    struct Case {
        const char* what;
        URect rect;
        int32_t style, start, max;
        std::vector<ScriptedLoop::Frame> frames;
        SliderDragStrings heard;
    };
    const std::vector<Case> cases = {
        // Travel 100, range 1000: the handle stays under the pointer, the value snaps to its pixel.
        {"press on the handle", URect(0, 0, 20, 110), USlider::kVertical | USlider::kJumpMode, 333, 1000,
         {{10, 70, 1, 0}, {10, 70, 0, 0}}, {"[333]", "[340]", "340"}},
        {"jump beside the handle centres it", URect(0, 0, 116, 20), USlider::kJumpMode, 0, 100,
         {{58, 10, 1, 0}, {58, 10, 0, 0}}, {"[0]", "[51]", "51"}},
        {"touch beside the handle does nothing", URect(0, 0, 116, 20), USlider::kTouchMode, 0, 100,
         {{58, 10, 1, 0}, {58, 10, 0, 0}}, {}},
        {"touch with Alt jumps", URect(0, 0, 116, 20), USlider::kTouchMode, 0, 100,
         {{58, 10, 1, kAlt}, {58, 10, 0, 0}}, {"[0]", "[51]", "51"}},
        {"Ctrl returns to the default", URect(0, 0, 116, 20), 0, 20, 100, {{58, 10, 1, kCtrl}}, {"[20]", "50"}},
        {"Ctrl at the default sends nothing", URect(0, 0, 116, 20), 0, 50, 100, {{58, 10, 1, kCtrl}}, {}},
        // Shift moves a tenth as fast; letting go of it snaps back under the pointer.
        {"fine drag", URect(0, 0, 116, 20), USlider::kJumpMode, 0, 100,
         {{8, 10, 1, 0}, {58, 10, 1, kShift}, {58, 10, 1, 0}, {58, 10, 0, 0}}, {"[0]", "[5]", "[50]", "50"}},
        // Drags past the ends are held by the value's range.
        {"drag beyond the end", URect(0, 0, 116, 20), USlider::kJumpMode, 0, 100,
         {{8, 10, 1, 0}, {500, 10, 1, 0}, {500, 10, 0, 0}}, {"[0]", "[100]", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderBench bench(c.rect, c.style, c.start, 0, c.max);
        loop.frames = c.frames;
        loop.at = 0;
        EXPECT_TRUE(bench.slider->onMouseDown(UPoint(c.frames[0].x, c.frames[0].y)));
        EXPECT_EQ(bench.log.heard, c.heard);
        EXPECT_FALSE(bench.slider->getValueObject()->isEditing());
    }
}

TEST_F(SliderDrag, GlobalModeAppliesUnlessTheStyleForcesOne)
{
    UControlModes::setSliderMode(UControlModes::kTouch);
    SliderBench touch(URect(0, 0, 116, 20), 0, 0, 0, 100);
    loop.hold(58, 10).release(58, 10);
    touch.slider->onMouseDown(UPoint(58, 10));
    EXPECT_TRUE(touch.log.heard.empty());

    // A handle of 4 pixels or less is too small to touch: the press jumps.
    touch.slider->setHandleSize(4);
    loop.at = 0;
    touch.slider->onMouseDown(UPoint(58, 10));
    EXPECT_NE(touch.value(), 0);

    SliderBench forced(URect(0, 0, 116, 20), USlider::kJumpMode, 0, 0, 100);
    loop.at = 0;
    forced.slider->onMouseDown(UPoint(58, 10));
    EXPECT_EQ(forced.value(), 51);
}

TEST_F(SliderDrag, RampStepsAtOnceThenAfterHalfASecondThenEvery50Milliseconds)
{
    struct Case {
        int32_t max, modifiers, expected;
    };
    // 100 passes of 10 ms: steps at 0, 500, 550, ..., 950 ms: 11 steps.
    for (const Case& c : {Case{3000, 0, 330}, Case{3000, kShift, 110}, Case{20, 0, 11}}) {
        SCOPED_TRACE(c.max);
        SliderBench bench(URect(0, 0, 116, 20), USlider::kRampMode, 0, 0, c.max);
        loop.frames.clear();
        loop.at = 0;
        loop.hold(100, 10, c.modifiers, 100).release(100, 10);
        bench.slider->onMouseDown(UPoint(100, 10));
        EXPECT_EQ(bench.value(), c.expected);
    }
}

TEST_F(SliderDrag, RampStopsWhenTheHandleReachesThePointer)
{
    SliderBench bench(URect(0, 0, 116, 20), USlider::kRampMode, 0, 0, 100);
    loop.hold(40, 10, 0, 400).release(40, 10);
    bench.slider->onMouseDown(UPoint(40, 10));
    // Steps of 3 until the handle's grab point (left + 7) passes the pointer at 40.
    EXPECT_GE(bench.value(), 33);
    EXPECT_LE(bench.value(), 36);
    EXPECT_LT(loop.at, 400u);
}

TEST_F(SliderDrag, EndZoneRepeatsUntilTheLimitWhileHeld)
{
    // Vertical with end zones: length 134 = handle 10 + travel 100 + two zones of 12.
    SliderBench bench(URect(0, 0, 20, 134), USlider::kVertical | USlider::kRampMode, 0, 0, 20);
    ASSERT_TRUE(bench.slider->hasEndZones());
    loop.hold(10, 5, 0, 300).release(10, 5);
    bench.slider->onMouseDown(UPoint(10, 5));
    EXPECT_EQ(bench.value(), 20);
    EXPECT_EQ(loop.at, 300u); // never reached: it held on until the release
}

TEST_F(SliderDrag, SlidersWithoutTravelIgnoreDrags)
{
    // No longer than the handle, or than handle and end zones: nothing to divide the drag by.
    for (const URect& rect : {URect(0, 0, 20, 10), URect(0, 0, 20, 5)}) {
        SliderBench bench(rect, USlider::kVertical, 5, 0, 10);
        loop.frames.clear();
        loop.at = 0;
        loop.hold(10, 3).release(10, 3);
        EXPECT_TRUE(bench.slider->onMouseDown(UPoint(10, 3)));
        EXPECT_TRUE(bench.log.heard.empty());
    }
    SliderBench zoned(URect(0, 0, 20, 30), USlider::kVertical | USlider::kRampMode, 5, 0, 10);
    loop.at = 0;
    EXPECT_TRUE(zoned.slider->onMouseDown(UPoint(10, 15)));
    EXPECT_TRUE(zoned.log.heard.empty());
}

TEST_F(SliderDrag, OrientationFollowsStyleAndReversedValue)
{
    struct Case {
        int32_t style, valueStyle;
        bool maxAtTop;
    };
    for (const Case& c : {Case{USlider::kVertical, 0, true}, Case{USlider::kVerticalMinAtTop, 0, false},
                          Case{USlider::kVertical, 4, false}, Case{USlider::kVertical | USlider::kIgnoreReversed, 4, true}}) {
        SliderBench bench(URect(0, 0, 20, 110), c.style, 0, 0, 100);
        bench.slider->getValueObject()->setStyle(c.valueStyle);
        URect atMax;
        bench.slider->getHandleRect(atMax, 1.0f, nullptr);
        EXPECT_EQ(atMax.top == 0, c.maxAtTop) << c.style << " " << c.valueStyle;
    }
}

TEST_F(SliderDrag, KeysStepJumpAndReturnToTheDefault)
{
    struct Case {
        uint8_t key;
        int32_t start, expected;
        bool handled;
    };
    const std::vector<Case> cases = {
        {7, 10, 50, true},  {9, 10, 0, true},   {10, 10, 100, true}, {11, 10, 9, true}, {14, 10, 9, true},
        {12, 10, 11, true}, {13, 10, 11, true}, {15, 99, 100, true}, {16, 5, 0, true},  {4, 10, 10, false},
    };
    for (const Case& c : cases) {
        SliderBench bench(URect(0, 0, 116, 20), 0, c.start, 0, 100);
        bench.slider->setWantsFocus(true);
        UKeyCode key;
        key.code = c.key;
        EXPECT_EQ(bench.slider->onKeyDown(key), c.handled) << int(c.key);
        EXPECT_EQ(bench.value(), c.expected) << int(c.key);
    }
    SliderBench disabled(URect(0, 0, 116, 20), 0, 10, 0, 100);
    disabled.slider->setWantsFocus(true);
    disabled.slider->getValueObject()->setEnabled(false);
    UKeyCode end;
    end.code = 9;
    EXPECT_TRUE(disabled.slider->onKeyDown(end));
    EXPECT_EQ(disabled.value(), 10);
    SliderBench unfocused(URect(0, 0, 116, 20), 0, 10, 0, 100);
    EXPECT_FALSE(unfocused.slider->onKeyDown(end));
}
