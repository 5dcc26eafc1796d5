// Meters and scales: bitmap scales lit to the level with a held peak, dragged like faders (and not at
// all when they have no length), bar scale parts and markers, bitmap display frames; title bars and
// their buttons; rubber bands resizing, moving and drawing lines.
#include <gtest/gtest.h>

#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umessagequeue.h"
#include "frame/gui/skinned/uiconview.h"
#include "frame/gui/skinned/umeters.h"
#include "frame/gui/skinned/utitlebar.h"
#include "skinnedtestsupport.h"

namespace {

constexpr uint32_t kLit = 0x00FF00;
constexpr uint32_t kUnlit = 0x003000;

class Meters : public SkinnedTest {
protected:
    UBitmapScale* meter(UValue* level, UValue* peak, int32_t style)
    {
        FRef<UBitmap> lit = FRef<UBitmap>::adopt(solidBitmap(10, 100, kLit));
        FRef<UBitmap> unlit = FRef<UBitmap>::adopt(solidBitmap(30, 120, kUnlit));
        auto* m = new UBitmapScale(URect(20, 0, 30, 100), level, peak, style, lit.get(), unlit.get(), UPoint(5, 10));
        window->addView(m);
        return m;
    }
    int32_t litRows(int32_t x)
    {
        int32_t rows = 0;
        for (int32_t y = 0; y < 100; ++y)
            rows += pixel(x, y) == kLit;
        return rows;
    }
};

std::vector<int32_t> gParts;
void recordParts(int32_t part, UBarScale*, UDrawPort&, const URect&) { gParts.push_back(part); }

} // namespace

TEST_F(Meters, BitmapScaleShowsLevelAndHoldsPeak)
{
    FRef<UIntValue> level = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    FRef<UIntValue> peak = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    meter(level.get(), peak.get(), UBitmapScale::kVertical);
    level->setValue(50);
    settle();
    EXPECT_EQ(litRows(25), 50);
    EXPECT_EQ(pixel(25, 49), kUnlit);
    EXPECT_EQ(pixel(25, 50), kLit);
    // The peak at its maximum lights the top row while the level falls; the peak value holds it.
    peak->setValue(100);
    level->setValue(10);
    settle();
    EXPECT_EQ(pixel(25, 0), kLit);
    EXPECT_EQ(litRows(25), 11);
    peak->setValue(0); // released after its hold time: the top row goes dark again
    settle();
    EXPECT_EQ(pixel(25, 0), kUnlit);
}

TEST_F(Meters, BitmapScaleDragsOnlyWhenEditableAndLong)
{
    FRef<UIntValue> level = FRef<UIntValue>::adopt(new UIntValue(0, 100));
    UBitmapScale* fixed = meter(level.get(), nullptr, UBitmapScale::kVertical);
    UPoint at(2, 20);
    controller.setMouseState(fixed->localToScreen(at), 0);
    fixed->onMouseDown(UPoint(2, 20));
    EXPECT_EQ(level->getValue(), 0); // not editable

    UBitmapScale* fader = meter(level.get(), nullptr, UBitmapScale::kVertical | UBitmapScale::kEditable);
    controller.setMouseState(fader->localToScreen(at), 0);
    fader->onMouseDown(UPoint(2, 20));
    EXPECT_EQ(level->getValue(), 80);

    // Shift slows the drag tenfold around where it started.
    level->setValue(50);
    keys.modifiers = 1;
    fader->onMouseDown(UPoint(2, 20));
    keys.modifiers = 0;
    EXPECT_EQ(level->getValue(), 53); // 50 + (80 - 50) / 10

    // A scale of no length has no position to follow: the drag is ignored, nothing divides by zero.
    fader->setSize(URect(20, 0, 30, 0), true);
    fader->onMouseDown(UPoint(2, 0));
    EXPECT_EQ(level->getValue(), 53);
}

TEST_F(Meters, BarScaleParts)
{
    FRef<UIntValue> level = FRef<UIntValue>::adopt(new UIntValue(0, 10));
    FRef<UIntValue> marker = FRef<UIntValue>::adopt(new UIntValue(0, 10));
    auto* bar = new UBarScale(URect(50, 0, 60, 100), UBarScale::kVertical, recordParts, level.get(), marker.get());
    window->addView(bar);
    struct Case {
        int32_t level, marker;
        std::vector<int32_t> parts;
    };
    const Case cases[] = {
        {0, 0, {3}},
        {10, 0, {4}},
        {5, 0, {4, 3}},
        {5, 7, {4, 3, 4}},
    };
    for (const Case& c : cases) {
        level->setValue(c.level);
        marker->setValue(c.marker);
        gParts.clear();
        bar->draw(bar->getClientRect());
        EXPECT_EQ(gParts, c.parts) << c.level << " " << c.marker;
    }
    marker.reset(); // the marker dies first: the bar forgets it and keeps working
    EXPECT_EQ(bar->getMarkerValue(), nullptr);
    gParts.clear();
    bar->draw(bar->getClientRect());
    EXPECT_EQ(gParts, (std::vector<int32_t>{4, 3}));
}

TEST_F(Meters, BitmapDisplayFrames)
{
    // Four frames of 20 rows: value 2 shows rows 40 to 59.
    auto* strip = new UBitmap(UPoint(10, 80));
    for (int32_t i = 0; i < 4; ++i)
        strip->getHandle()->fillRect({0, i * 20, 10, i * 20 + 20}, 0x101010u * static_cast<uint32_t>(i + 1));
    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(0, 3));
    auto* display = new UBitmapDisplay(URect(80, 0, 90, 20), value.get(), strip);
    window->addView(display);
    value->setValue(2);
    settle();
    EXPECT_EQ(pixel(85, 10), 0x303030u);
    window->removeView(display);
    display->release();
    strip->release();
}

TEST_F(Meters, TitleBarButtonsAndWindowCommands)
{
    auto* bar = new UTitleBar(URect(0, 0, 200, 20), UTitleBar::kIcon, 0x15);
    window->addView(bar);
    UFrameControl* close = bar->findButton(UFrameControl::kClose);
    UFrameControl* maximize = bar->findButton(UFrameControl::kMaximize);
    UFrameControl* minimize = bar->findButton(UFrameControl::kMinimize);
    ASSERT_TRUE(close && maximize && minimize);
    EXPECT_TRUE(close->getSize().isEqual(URect(181, 3, 197, 17)));
    EXPECT_EQ(maximize->getSize().left, 165);
    EXPECT_EQ(minimize->getSize().left, 149);
    auto* small = new UTitleBar(URect(0, 30, 200, 45), UTitleBar::kSmall, 0x1);
    window->addView(small);
    EXPECT_TRUE(small->findButton(UFrameControl::kClose)->getSize().isEqual(URect(187, 2, 198, 12)));

    // A click on maximize maximizes the window (from the message loop) and turns the button into
    // a restore button; clicking it again restores.
    UValue* v = maximize->getValueObject();
    v->setUserValue(1);
    v->setUserValue(0);
    controller.flushPaintAndTimers();
    FMessenger::dispatchMessages();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(maximize->getType(), UFrameControl::kRestore);
    v->setUserValue(1);
    v->setUserValue(0);
    FMessenger::dispatchMessages();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(maximize->getType(), UFrameControl::kMaximize);
}

TEST_F(Meters, RubberBandResizesMovesAndDrawsLines)
{
    struct Case {
        int16_t mode;
        URect start;
        UPoint mouse, to;
        URect limit, expected;
        int16_t modeAfter;
    };
    const URect open(-2147483647, -2147483647, 2147483647, 2147483647);
    const Case cases[] = {
        {URubberBand::kLeft, URect(10, 10, 50, 50), UPoint(10, 30), UPoint(60, 30), open, URect(50, 10, 50, 50), URubberBand::kLeft},
        {static_cast<int16_t>(URubberBand::kLeft | URubberBand::kFlip), URect(10, 10, 50, 50), UPoint(10, 30), UPoint(60, 30), open,
         URect(50, 10, 60, 50), static_cast<int16_t>(URubberBand::kRight | URubberBand::kFlip)},
        {URubberBand::kMove, URect(40, 40, 60, 60), UPoint(50, 50), UPoint(200, 200), URect(0, 0, 100, 100), URect(80, 80, 100, 100),
         URubberBand::kMove},
        {URubberBand::kLine, URect(5, 5, 5, 5), UPoint(5, 5), UPoint(30, 40), open, URect(5, 5, 30, 40), URubberBand::kLine},
    };
    for (const Case& c : cases) {
        FRef<URubberBand> band = FRef<URubberBand>::adopt(new URubberBand(window, c.start, c.mouse, c.mode));
        band->setLimit(c.limit);
        band->show();
        band->track(c.to);
        const int32_t drawn = band->getDrawCount();
        band->track(c.to); // the same point again draws nothing
        EXPECT_EQ(band->getDrawCount(), drawn);
        URect r;
        band->getRect(r);
        EXPECT_TRUE(r.isEqual(c.expected)) << c.mode;
        EXPECT_EQ(band->getMode(), c.modeAfter);
        band->hide();
        band->hide(); // hiding a hidden band draws nothing
        EXPECT_EQ(band->getDrawCount(), drawn + 1);
    }
    // Drawn twice, the band leaves the pixels as they were.
    settle();
    const uint32_t before = pixel(30, 10);
    FRef<URubberBand> band = FRef<URubberBand>::adopt(new URubberBand(window, URect(10, 10, 50, 50), UPoint(), 0));
    band->show();
    const uint32_t shown = pixel(30, 10);
    band->hide();
    EXPECT_NE(shown, before);
    EXPECT_EQ(pixel(30, 10), before);
}
