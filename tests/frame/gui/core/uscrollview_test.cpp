// Scroll views over a list of 10,000 coloured rows in a headless window: scroll ranges, the rows
// shown after wheel, page, middle-button drag and program changes, blitting against redrawing,
// bar insets, message routing, and edge scrolling during drags.
#include <gtest/gtest.h>

#include <deque>

#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscroller.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/values/ucolor.h"
#include "frame/values/uscrollvalue.h"
#include "platform/draw/drawsurface.h"
#include "windowtestsupport.h"

namespace {

constexpr int32_t kRowHeight = 20;
constexpr int32_t kRows = 10000;

uint32_t rowColour(int32_t row) { return (static_cast<uint32_t>(row) * 2654435761u >> 8) & 0xFFFFFF; }

// Rows of one colour each; counts the rows it was asked to draw.
struct RowsView : UView {
    int32_t rowsDrawn = 0;
    std::vector<URect> updates;
    explicit RowsView(int32_t width) : UView(URect(0, 0, width, kRows * kRowHeight), "rows") {}
    bool draw(const URect& update) override
    {
        updates.push_back(update);
        UPoint offset;
        UDrawDevice* device = getDrawDevice(offset);
        if (!device)
            return false;
        for (int32_t row = std::max(0, update.top / kRowHeight); row < kRows && row * kRowHeight < update.bottom; ++row) {
            URect r(update.left, row * kRowHeight, update.right, (row + 1) * kRowHeight);
            r.offset(offset);
            device->setBrush(UBrush(UColor(rowColour(row))));
            device->fillRect(r);
            ++rowsDrawn;
        }
        device->release();
        return true;
    }
    int32_t handleMessage(FMessage& message) override { return message.getId() == 2005 ? 7 : 0; }
};

// Moves the pointer along a path, one point per idle step, and lets go of the buttons at the end.
struct PointerScript : CmObject {
    UController& controller;
    std::deque<UPoint> path;
    explicit PointerScript(UController& c) : controller(c) {}
    int32_t handleMessage(FMessage& message) override
    {
        if (message.getId() == 1000) {
            if (path.empty()) {
                controller.setMouseState(controller.getMousePosition(), 0);
            } else {
                controller.setMouseState(path.front(), 2);
                path.pop_front();
            }
        }
        return 0;
    }
};

class ScrollViews : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(UOffscreen::createSharedBuffer(400, 300));
        window = open(URect(0, 0, 300, 200), "doc");
        rows = new RowsView(260);
        scroller = new UScrollView(URect(0, 0, 100, 100), 0, rows, 0);
        window->addView(scroller);
        scroller->setScrollSteps(0, kRowHeight); // one unit per row
        window->setDeferDrawing(false); // the layer's first paint
        window->paint(true);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
    }
    uint32_t pixel(int32_t x, int32_t y) const { return window->getPixels()->getHandle()->getPixel(x, y) & 0xFFFFFF; }
    // Delivers the value's change, paints what is pending, and checks that every visible row shows
    // the row it should.
    void expectTopRow(int32_t top)
    {
        FDependencies::flushDeferred();
        window->paint(true);
        EXPECT_EQ(scroller->getVerticalPosition(), top);
        for (int32_t line = 0; line < 5; ++line)
            for (int32_t y : {line * kRowHeight, line * kRowHeight + kRowHeight - 1})
                ASSERT_EQ(pixel(50, y), rowColour(top + line)) << "top " << top << " line " << line << " y " << y;
    }

    UController controller;
    UDocWindow* window = nullptr;
    RowsView* rows = nullptr;
    UScrollView* scroller = nullptr;
};

} // namespace

TEST_F(ScrollViews, RangesFollowStepsAndSizes)
{
    struct Case { int32_t step, clientWidth, line, pageStep, pageSize, max; };
    for (const Case& c : {Case{16, 1000, 1, 6, 6, 57}, Case{0, 1000, 20, 90, 100, 900}, Case{0, 50, 20, 90, 50, 0},
                          Case{16, 10, 1, 6, 1, 0}}) {
        rows->setSize(URect(0, 0, c.clientWidth, kRows * kRowHeight), false);
        scroller->setScrollSteps(c.step, kRowHeight);
        UScrollValue* h = scroller->getHorizontalScrollValue();
        EXPECT_EQ(h->getStep(), c.line) << c.step << " " << c.clientWidth;
        EXPECT_EQ(h->getPageStep(), c.pageStep) << c.step << " " << c.clientWidth;
        EXPECT_EQ(h->getPageSize(), c.pageSize) << c.step << " " << c.clientWidth;
        EXPECT_EQ(h->getMax(), c.max) << c.step << " " << c.clientWidth;
    }
    EXPECT_EQ(scroller->getVerticalScrollValue()->getMax(), kRows - 5);
}

TEST_F(ScrollViews, WheelPagesDragAndProgramShowTheRightRows)
{
    expectTopRow(0);
    FRef<FMessage> wheel = FRef<FMessage>::adopt(new FMessage("Wheel"));
    wheel->setInt("Distance", -1); // one notch down: a fifth of the 5 visible rows
    EXPECT_EQ(scroller->handleMessage(*wheel), 1);
    expectTopRow(1);
    wheel->setInt("Distance", -3);
    scroller->handleMessage(*wheel);
    expectTopRow(4);

    EXPECT_TRUE(scroller->scrollPage(2)); // a page is 5 - 0 rows
    expectTopRow(9);
    EXPECT_TRUE(scroller->scrollStep(-2));
    expectTopRow(8);
    EXPECT_FALSE(scroller->scrollPage(3));

    scroller->setVerticalPosition(5000); // a jump: drawn anew
    expectTopRow(5000);
    scroller->setVerticalPosition(kRows); // clamped to the last page
    expectTopRow(kRows - 5);

    // The middle button drags the content with the hand: 45 pixels up moves 45 units.
    scroller->setVerticalPosition(100);
    expectTopRow(100);
    PointerScript script(controller);
    controller.addIdleListener(&script);
    script.path = {UPoint(50, 60), UPoint(50, 40), UPoint(50, 15)};
    controller.setMouseState(UPoint(50, 60), 2);
    controller.setClickButton(2);
    EXPECT_TRUE(scroller->onMouseDown(UPoint(50, 60)));
    controller.removeIdleListener(&script);
    expectTopRow(145);
}

TEST_F(ScrollViews, SmallShiftsBlitAndJumpsRedraw)
{
    expectTopRow(0);
    rows->rowsDrawn = 0;
    scroller->setVerticalPosition(1);
    expectTopRow(1);
    EXPECT_EQ(rows->rowsDrawn, 1); // only the uncovered row
    rows->rowsDrawn = 0;
    scroller->setVerticalPosition(40);
    expectTopRow(40);
    EXPECT_EQ(rows->rowsDrawn, 5); // the whole view
}

TEST_F(ScrollViews, BarInsetsAndMessageRouting)
{
    scroller->setHorizontalBarInsets(5, 7);
    scroller->setHorizontalBarInsets(-2, 10);
    EXPECT_EQ(scroller->getBarInsets().left, 5);
    EXPECT_EQ(scroller->getBarInsets().right, 10);
    scroller->setHorizontalBarInsets(-1, -2);
    EXPECT_EQ(scroller->getBarInsets().left, -1);
    EXPECT_EQ(scroller->getBarInsets().right, 10);

    FRef<FMessage> menu = FRef<FMessage>::adopt(new FMessage(2005));
    menu->setObject("BaseView", scroller->getClipView(), false);
    EXPECT_EQ(scroller->handleMessage(*menu), 0);
    EXPECT_EQ(scroller->getClipView()->handleMessage(*menu), 7);
    menu->setObject("BaseView", rows, false);
    EXPECT_EQ(scroller->getClipView()->handleMessage(*menu), 0);
    FRef<UView> header = FRef<UView>::adopt(new UView(URect(0, 0, 10, 10), "header"));
    EXPECT_FALSE(scroller->setHeaderView(header.get())); // no top inset
}

TEST_F(ScrollViews, EdgeScrollingDuringDrags)
{
    scroller->setScrollSteps(0, 0); // pixels
    UScroller edge(20);
    struct Case { int32_t y; int32_t amount; };
    // Window and screen coincide for this window; the visible part of the rows is 0..100.
    for (const Case& c : {Case{95, 15}, Case{50, 0}, Case{3, 0}}) {
        controller.setMouseState(UPoint(50, c.y), 1);
        EXPECT_EQ(edge.check(rows), c.amount != 0) << c.y;
        EXPECT_EQ(edge.getVerticalAmount(), c.amount) << c.y;
    }
    controller.setMouseState(UPoint(50, 95), 1);
    ASSERT_TRUE(edge.check(rows));
    edge.scroll();
    EXPECT_EQ(scroller->getVerticalPosition(), 15);
    EXPECT_EQ(scroller->getVerticalOffset(), 15);
    controller.setMouseState(UPoint(50, 3), 1); // now 17 above the top edge of the visible part
    ASSERT_TRUE(edge.check(rows));
    EXPECT_EQ(edge.getVerticalAmount(), -15); // clamped at the start
}
