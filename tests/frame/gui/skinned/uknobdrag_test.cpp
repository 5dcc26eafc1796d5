// Knobs under a scripted nested loop: the angle of values, the value of points, and the values that
// circular, relative and linear drags reach with their modifier keys and the jump guard.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/viewtestsupport.h"
#include "frame/gui/skinned/ucontrolmodes.h"
#include "frame/gui/skinned/uknob.h"
#include "scriptedloop.h"

namespace {
using KnobDragStrings = std::vector<std::string>;
constexpr int32_t kKnobDragShift = 1, kAlt = 2, kCtrl = 4;

// A 40 x 40 knob (radius 20) at the window's origin, its value bound to a change log.
struct KnobBench {
    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 600, 600)));
    UKnob* knob;
    ChangeLog log;

    explicit KnobBench(int32_t value, int32_t min = 0, int32_t max = 100)
    {
        knob = new UKnob(URect(0, 0, 40, 40), 0, value, min, max);
        window->addView(knob);
        knob->setTarget(&log, 1);
    }
    int32_t value() const { return knob->getValueObject()->getValue(); }
};

class KnobDrag : public ::testing::Test {
protected:
    void TearDown() override { UControlModes::setKnobMode(UControlModes::kCircular); }
    void drag(KnobBench& bench, std::vector<ScriptedLoop::Frame> frames)
    {
        loop.frames = std::move(frames);
        loop.at = 0;
        bench.knob->onMouseDown(UPoint(loop.frames[0].x, loop.frames[0].y));
        EXPECT_FALSE(bench.knob->getValueObject()->isEditing());
    }
    ScriptedLoop loop;
};
} // namespace

TEST_F(KnobDrag, ValuesPointAlongA270DegreeArc)
{
    struct Case {
        int32_t value;
        UPoint handle;
    };
    // The middle points straight up (the angle's constants fall a hair short of a full turn, so the
    // truncated point is one pixel left of the centre), the ends to 7:30 and 4:30.
    for (const Case& c : {Case{50, UPoint(19, 0)}, Case{0, UPoint(5, 34)}, Case{100, UPoint(34, 34)}}) {
        KnobBench bench(c.value);
        UPoint p(-1, -1);
        bench.knob->getHandlePoint(p);
        EXPECT_EQ(p.x, c.handle.x) << c.value;
        EXPECT_EQ(p.y, c.handle.y) << c.value;
        // And back: the pointer's end stands for (about) the value.
        EXPECT_NEAR(bench.knob->valueAtPoint(c.handle), c.value, 2) << c.value;
    }
    KnobBench bench(50);
    EXPECT_EQ(bench.knob->getDefaultValue(), 50);
    // The gap below the knob belongs to the nearer end.
    EXPECT_EQ(bench.knob->valueAtPoint(UPoint(15, 39)), 0);
    EXPECT_EQ(bench.knob->valueAtPoint(UPoint(25, 39)), 100);
    EXPECT_EQ(bench.knob->valueAtPoint(UPoint(0, 20)), 16); // 9 o'clock: a sixth of the arc, truncated
}

TEST_F(KnobDrag, CircularDragsReachTheirValues)
{
    struct Case {
        const char* what;
        int16_t mode;
        int32_t start;
        std::vector<ScriptedLoop::Frame> frames;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"absolute: the press point counts", UControlModes::kCircular, 50, {{0, 20, 1, 0}, {0, 20, 0, 0}}, 16},
        // Through the gap from the minimum side: the jump guard keeps the minimum.
        {"through the gap from the minimum", UControlModes::kCircular, 0,
         {{5, 34, 1, 0}, {5, 34, 1, 0}, {20, 39, 1, 0}, {34, 34, 1, 0}, {34, 34, 0, 0}}, 0},
        {"through the gap from the maximum", UControlModes::kCircular, 100,
         {{34, 34, 1, 0}, {34, 34, 1, 0}, {20, 39, 1, 0}, {5, 34, 1, 0}, {5, 34, 0, 0}}, 100},
        {"a press in the gap sets the minimum", UControlModes::kCircular, 50,
         {{15, 39, 1, 0}, {15, 39, 0, 0}}, 0},
        {"relative: a press alone changes nothing", UControlModes::kRelativeCircular, 50,
         {{15, 39, 1, 0}, {15, 39, 0, 0}}, 50},
        // Relative: the knob turns by the angle the pointer turns, from where it stood (a quarter
        // turn clockwise from 9 o'clock to 12 o'clock is a third of the arc).
        {"relative: a quarter turn", UControlModes::kRelativeCircular, 50,
         {{0, 20, 1, 0}, {0, 20, 1, 0}, {20, 0, 0, 0}}, 82},
        // Shift turns absolute into relative.
        {"Shift makes absolute relative", UControlModes::kCircular, 50, {{15, 39, 1, kKnobDragShift}, {15, 39, 0, kKnobDragShift}}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UControlModes::setKnobMode(c.mode);
        KnobBench bench(c.start);
        drag(bench, c.frames);
        EXPECT_EQ(bench.value(), c.expected);
    }
}

TEST_F(KnobDrag, LinearDragsCover200PixelsOr350WithShift)
{
    UControlModes::setKnobMode(UControlModes::kLinear);
    KnobBench up(0);
    drag(up, {{20, 220, 1, 0}, {20, 20, 1, 0}, {20, 20, 0, 0}});
    EXPECT_EQ(up.value(), 100);

    KnobBench right(0);
    drag(right, {{0, 20, 1, 0}, {100, 20, 1, 0}, {100, 20, 0, 0}});
    EXPECT_EQ(right.value(), 50);

    KnobBench fine(0);
    drag(fine, {{20, 220, 1, kKnobDragShift}, {20, 20, 1, kKnobDragShift}, {20, 20, 0, 0}});
    EXPECT_EQ(fine.value(), 57); // 200 of 350 pixels

    // Shift pressed mid-drag does not make the value jump: the first move after it starts afresh
    // from the value and the pointer where they stand.
    KnobBench midway(0);
    drag(midway, {{20, 220, 1, 0}, {20, 120, 1, 0}, {20, 110, 1, kKnobDragShift}, {20, 10, 1, kKnobDragShift}, {20, 10, 0, 0}});
    EXPECT_EQ(midway.log.heard, (KnobDragStrings{"[0]", "[50]", "[78]", "78"}));

    // The overshoot stays in the sum: back by 20 pixels after 100 too many moves nothing.
    KnobBench over(0);
    drag(over, {{20, 300, 1, 0}, {20, 0, 1, 0}, {20, 20, 1, 0}, {20, 20, 0, 0}});
    EXPECT_EQ(over.value(), 100);

    // Alt with Shift toggles linear off, to a fine circular drag.
    UControlModes::setKnobMode(UControlModes::kCircular);
    KnobBench toggled(0);
    drag(toggled, {{20, 220, 1, kAlt | kKnobDragShift}, {20, 20, 1, kAlt | kKnobDragShift}, {20, 20, 0, 0}});
    EXPECT_EQ(toggled.value(), 57);
}

TEST_F(KnobDrag, CtrlReturnsToTheDefaultInsideTheBracket)
{
    KnobBench away(10);
    drag(away, {{20, 20, 1, kCtrl}});
    EXPECT_EQ(away.log.heard, (KnobDragStrings{"[10]", "[50]"}));
    KnobBench there(50);
    drag(there, {{20, 20, 1, kCtrl}});
    EXPECT_TRUE(there.log.heard.empty());
}

TEST_F(KnobDrag, KnobWithoutRangeIgnoresDrags)
{
    KnobBench bench(5, 5, 5);
    drag(bench, {{0, 20, 1, 0}, {40, 20, 1, 0}, {40, 20, 0, 0}});
    EXPECT_TRUE(bench.log.heard.empty());
    UPoint p(-1, -1);
    bench.knob->getHandlePoint(p);
    EXPECT_EQ(p.x, -1); // no angle: the point is left alone
}

TEST_F(KnobDrag, FilmStripShowsTheLastFrameOnlyAtTheMaximum)
{
    FRef<UBitmap> source = FRef<UBitmap>::adopt(new UBitmap(UPoint(10, 1010)));
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 101, 1, 0, 0));
    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 100, 100)));
    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(0, 1000));
    auto* knob = new UAnimatedKnob(URect(0, 0, 10, 10), 0, value.get(), strip.get());
    window->addView(knob);
    value->setValue(999);
    EXPECT_EQ(knob->getFrameIndex(), 99);
    value->setValue(1000);
    EXPECT_EQ(knob->getFrameIndex(), 100);
}
