// Scroll values, the standard scroll bar (range shown, codes, keys, wheel) and the bitmap scroll bar
// (thumb geometry, arrows-only bars, presses and drags), and a scroll view scrolled with each kind.
#include <gtest/gtest.h>

#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/ubitmapscrollbar.h"
#include "frame/gui/skinned/uscrollbar.h"
#include "frame/values/uscrollvalue.h"
#include "skinnedtestsupport.h"

namespace {

struct ChangeCounter : CmObject {
    int32_t changes = 0;
    void update(CmObject*, int32_t code) override { changes += code == 1; }
};

// Twelve bitmaps: vertical arrows 16 x 32 (two frames), track, middle, caps of 6; then horizontal.
UBitmapCollection* twelveBitmaps()
{
    auto* c = new UBitmapCollection;
    c->addBitmap(solidBitmap(16, 32, 0x0000FF)); // up
    c->addBitmap(solidBitmap(16, 32, 0xFF0000)); // down
    c->addBitmap(solidBitmap(16, 8, 0x808080));  // track
    c->addBitmap(solidBitmap(16, 4, 0x00FF00));  // thumb middle
    c->addBitmap(solidBitmap(16, 6, 0x00C000));  // top cap
    c->addBitmap(solidBitmap(16, 6, 0x00C001));  // bottom cap
    c->addBitmap(solidBitmap(32, 16, 0x0000FF));
    c->addBitmap(solidBitmap(32, 16, 0x0000FE));
    c->addBitmap(solidBitmap(8, 16, 0x808080));
    c->addBitmap(solidBitmap(4, 16, 0x00FF00));
    c->addBitmap(solidBitmap(6, 16, 0x00C000));
    c->addBitmap(solidBitmap(6, 16, 0x00C001));
    return c;
}

class ScrollBars : public SkinnedTest {
protected:
    UScrollBar* bar(int32_t orientation, int32_t min, int32_t max, int32_t page)
    {
        auto* value = new UScrollValue(min, max);
        value->setPageSize(page);
        value->setLineStep(1);
        value->setPageStep(10);
        auto* b = new UScrollBar(orientation ? URect(0, 0, 0, 200) : URect(0, 0, 200, 0), orientation, value);
        value->release();
        window->addView(b);
        return b;
    }
    int32_t wheel(UView* view, int32_t distance)
    {
        FMessage m("Wheel");
        m.setInt("Distance", distance);
        return view->handleMessage(m);
    }
};

} // namespace

TEST_F(ScrollBars, ScrollValueStepsAndPageSize)
{
    FRef<UScrollValue> value = FRef<UScrollValue>::adopt(new UScrollValue);
    EXPECT_EQ(value->getPageSize(), -1);
    value->setLineStep(0);
    value->setPageStep(-3);
    EXPECT_EQ(value->getLineStep(), 1);
    EXPECT_EQ(value->getPageStep(), 1);
    ChangeCounter counter;
    value->addDependent(&counter);
    value->setImmediateNotify(true);
    value->setPageSize(5);
    value->setPageSize(5); // the same size again announces nothing
    EXPECT_EQ(counter.changes, 1);
    value->removeDependent(&counter);
}

TEST_F(ScrollBars, NativeBarShowsRangeAndPage)
{
    UScrollBar* b = bar(1, 0, 10, 5);
    EXPECT_EQ(b->getWidth(), window->getScheme()->getMetric(6));
    EXPECT_EQ(b->getNativeMin(), 0);
    EXPECT_EQ(b->getNativeMax(), 14);
    EXPECT_EQ(b->getNativePage(), 5);
    EXPECT_TRUE(b->isNativeEnabled());
    // A value not laid out yet (page size -1) counts as no page: the range stays whole.
    UScrollBar* fresh = bar(1, 0, 10, -1);
    EXPECT_EQ(fresh->getNativeMax(), 10);
    EXPECT_EQ(fresh->getNativePage(), 0);
    EXPECT_FALSE(fresh->getThumbRect().isEmpty());
    b->getValueObject()->setMax(0);
    settle();
    EXPECT_FALSE(b->isNativeEnabled()); // greyed: nothing to scroll
    EXPECT_TRUE(b->getThumbRect().isEmpty());
}

TEST_F(ScrollBars, CodesKeysAndClamping)
{
    UScrollBar* b = bar(1, 0, 100000, 10);
    UValue* v = b->getValueObject();
    v->setValue(3);
    b->onScroll(UScrollBar::kPageUp, 0);
    EXPECT_EQ(v->getValue(), 0); // clamped, not -7
    b->onScroll(UScrollBar::kLineDown, 0);
    EXPECT_EQ(v->getValue(), 1);
    b->onScroll(UScrollBar::kPageDown, 0);
    EXPECT_EQ(v->getValue(), 11);
    settle();
    UKeyCode end;
    end.code = 9;
    b->onKeyDown(end);
    EXPECT_EQ(v->getValue(), 100000);
    UKeyCode home;
    home.code = 10;
    settle();
    b->onKeyDown(home);
    EXPECT_EQ(v->getValue(), 0);
}

TEST_F(ScrollBars, ThumbDragReachesPositionsBeyondSixteenBits)
{
    UScrollBar* b = bar(1, 0, 1000000, 10);
    settle();
    const URect thumb = b->getThumbRect();
    ASSERT_FALSE(thumb.isEmpty());
    // Drag the thumb to the far end: the button is already up, so one pass places it.
    UPoint screen(5, 199);
    controller.setMouseState(b->localToScreen(screen), 1);
    ReleaseOnIdle release(controller);
    b->onMouseDown(UPoint(5, thumb.top + 2));
    EXPECT_EQ(b->getValueObject()->getValue(), 1000000);
}

TEST_F(ScrollBars, WheelRule)
{
    struct Case {
        int32_t orientation, max, style, distance, start, expected;
    };
    const Case cases[] = {
        {1, 1000, 0, 1, 500, 490}, // vertical: a positive distance goes towards the minimum
        {0, 1000, 0, 1, 500, 510},
        {1, 1000, 4, 1, 500, 510}, // style 4 reverses
        {0, 1000, 4, 1, 500, 490},
        {1, 100, 0, 5, 50, 49},    // small ranges: one unit per message, whatever the distance
        {0, 100, 0, 5, 50, 51},
        {0, 100, 0, 0, 50, 51},    // 0 counts as positive
        {0, 100, 1, 3, 50, 50},    // style 1 swallows the wheel
    };
    for (const Case& c : cases) {
        UScrollBar* b = bar(c.orientation, 0, c.max, 10);
        UValue* v = b->getValueObject();
        v->setStyle(c.style);
        v->setValue(c.start);
        EXPECT_EQ(wheel(b, c.distance), 1);
        EXPECT_EQ(v->getValue(), c.expected) << c.orientation << " " << c.max << " " << c.style << " " << c.distance;
        window->removeView(b);
        b->release();
    }
}

TEST_F(ScrollBars, BitmapBarThumbGeometry)
{
    FRef<UBitmapCollection> bitmaps = FRef<UBitmapCollection>::adopt(twelveBitmaps());
    auto* value = new UScrollValue(0, 100);
    value->setPageSize(20);
    auto* b = new UBitmapScrollBar(URect(0, 0, 50, 200), bitmaps.get(), 1, value, true, 2, 4);
    value->release();
    window->addView(b);
    EXPECT_EQ(b->getWidth(), 16);
    EXPECT_EQ(b->getArrowLength(), 16);
    EXPECT_EQ(b->getTrackLength(), 168);
    b->getValueObject()->setValue(50);
    URect thumb;
    ASSERT_TRUE(b->computeThumb(thumb));
    EXPECT_EQ(b->getThumbLength(), 28);
    EXPECT_EQ(thumb.top, 86);
    EXPECT_EQ(b->getLineStep(), 1);
    EXPECT_EQ(b->getPageStep(), 5);

    value->setPageSize(0); // caps 6 + 6 and middle 2: never shorter than 14
    b->computeThumb(thumb);
    EXPECT_EQ(b->getThumbLength(), 14);
    b->getValueObject()->setMax(0);
    EXPECT_FALSE(b->computeThumb(thumb));
    EXPECT_TRUE(b->isFull());

    // Too short for a track: two arrows of half the bar each.
    auto* shortBar = new UBitmapScrollBar(URect(20, 0, 40, 20), bitmaps.get(), 1, nullptr, false, 2, 4);
    window->addView(shortBar);
    settle();
    EXPECT_TRUE(shortBar->isArrowsOnly());
    EXPECT_EQ(pixel(25, 5), 0x0000FFu);
    EXPECT_EQ(pixel(25, 15), 0xFF0000u);
}

TEST_F(ScrollBars, BitmapBarPressesAndDrags)
{
    FRef<UBitmapCollection> bitmaps = FRef<UBitmapCollection>::adopt(twelveBitmaps());
    auto* value = new UScrollValue(0, 100);
    value->setPageSize(20);
    auto* b = new UBitmapScrollBar(URect(0, 0, 16, 200), bitmaps.get(), 1, value, false, 2, 4);
    value->release();
    window->addView(b);
    value->setPageStep(10); // the bar takes the value's steps as they are
    settle();
    controller.setMouseState(UPoint(), 0); // a click whose button is already up acts once
    b->onMouseDown(UPoint(5, 195));        // second arrow
    EXPECT_EQ(value->getValue(), 1);
    b->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(value->getValue(), 0);
    b->onMouseDown(UPoint(5, 150)); // track after the thumb: one page
    EXPECT_EQ(value->getValue(), 10);
    URect thumb;
    b->computeThumb(thumb);
    // Dragging the thumb beyond the end of the track is clamped to the maximum.
    UPoint far(5, 400);
    controller.setMouseState(b->localToScreen(far), 1);
    {
        ReleaseOnIdle release(controller, 2);
        b->onMouseDown(UPoint(5, thumb.top + 1));
    }
    EXPECT_EQ(value->getValue(), 100);
    EXPECT_EQ(b->getPressedPart(), 0);
    value->setEnabled(false);
    b->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(value->getValue(), 100); // a disabled value ignores presses
}

TEST_F(ScrollBars, ScrollViewScrollsWithBothKinds)
{
    // Content 1000 pixels high in a 200-pixel view with the scheme's bars.
    auto* content = new UView(URect(0, 0, 300, 1000), "content");
    auto* view = new UScrollView(URect(0, 0, 200, 200), UScrollView::kVerticalBar | UScrollView::kHorizontalBar, content, 0);
    window->addView(view);
    settle();
    auto* vertical = fCast<UScrollBar>(view->getVerticalBar());
    ASSERT_NE(vertical, nullptr);
    EXPECT_GT(vertical->getNativeMax(), 0);
    vertical->onScroll(UScrollBar::kPageDown, 0);
    settle();
    EXPECT_GT(view->getVerticalOffset(), 0);
    const int32_t afterPage = view->getVerticalOffset();

    // A bitmap bar on the same value scrolls the view as well.
    FRef<UBitmapCollection> bitmaps = FRef<UBitmapCollection>::adopt(twelveBitmaps());
    auto* skinned = new UBitmapScrollBar(URect(250, 0, 266, 200), bitmaps.get(), 1, view->getVerticalScrollValue(), true, 2, 4);
    window->addView(skinned);
    settle();
    controller.setMouseState(UPoint(), 0);
    skinned->onMouseDown(UPoint(5, 190));
    settle();
    EXPECT_GT(view->getVerticalOffset(), afterPage);
    EXPECT_EQ(wheel(skinned, -3), 1);
    settle();
    EXPECT_EQ(view->getVerticalScrollValue()->getValue(), vertical->getNativePosition());
}
