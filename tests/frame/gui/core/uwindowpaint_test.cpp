// Window painting: the update area, drawing deferred until shown and painted, the paint through
// the shared off-screen buffer onto the window's pixels, and the background erase.
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/values/ucolor.h"
#include "platform/draw/drawsurface.h"
#include "windowtestsupport.h"

namespace {
// Fills its client area with one colour and notes the areas it was asked to draw.
struct ColourView : UView {
    uint32_t rgb;
    std::vector<URect> drawn;
    ColourView(const URect& frame, uint32_t rgb) : UView(frame, "colour"), rgb(rgb) {}
    bool draw(const URect& update) override
    {
        drawn.push_back(update);
        UPoint offset;
        UDrawDevice* device = getDrawDevice(offset);
        if (!device)
            return false;
        URect area;
        getBounds(area);
        area.offset(offset);
        device->setBrush(UBrush(UColor(rgb)));
        device->fillRect(area);
        device->release();
        return true;
    }
};

class Painting : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(UOffscreen::createSharedBuffer(400, 300));
        window = open(URect(0, 0, 200, 100), "doc");
        window->setBackgroundBrush(UBrush(UColor(0x0000FFu)));
        view = new ColourView(URect(10, 10, 50, 50), 0xFF0000);
        window->addView(view);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
    }
    uint32_t pixel(int32_t x, int32_t y) const { return window->getPixels()->getHandle()->getPixel(x, y) & 0xFFFFFF; }

    UDocWindow* window = nullptr;
    ColourView* view = nullptr;
};
} // namespace

TEST_F(Painting, NothingIsDrawnUntilTheFirstPaintAfterShowing)
{
    EXPECT_TRUE(window->isDrawingDeferred());
    EXPECT_TRUE(window->paint(false));
    EXPECT_TRUE(view->drawn.empty());
    EXPECT_TRUE(window->getUpdateRect().isEqual(URect(0, 0, 200, 100)));

    window->setDeferDrawing(false); // the layer's first paint message
    EXPECT_TRUE(window->paint(true));
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_TRUE(window->getUpdateRect().isEmpty());
    EXPECT_EQ(pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(pixel(100, 80), 0x0000FFu); // the background brush erased the rest
    EXPECT_EQ(UOffscreen::getLiveViewBuffers(), 0);
    EXPECT_TRUE(window->getState() & UWindow::kDrawn);
}

TEST_F(Painting, OnlyTheUpdateAreaIsRepainted)
{
    window->setDeferDrawing(false);
    window->paint(true);
    view->drawn.clear();
    view->rgb = 0x00FF00;
    EXPECT_TRUE(window->invalidate(URect(30, 30, 40, 40)));
    EXPECT_TRUE(window->invalidate(URect(35, 35, 45, 45)));
    EXPECT_TRUE(window->getUpdateRect().isEqual(URect(30, 30, 45, 45)));
    window->paint(true);
    ASSERT_EQ(view->drawn.size(), 1u);
    EXPECT_TRUE(view->drawn[0].isEqual(URect(20, 20, 35, 35))); // in the view's coordinates
    EXPECT_EQ(pixel(32, 32), 0x00FF00u);
    EXPECT_EQ(pixel(20, 20), 0xFF0000u); // outside the update area: the old pixels stay
    // Invalidating outside the window asks for nothing; an empty update area paints nothing.
    EXPECT_TRUE(window->invalidate(URect(500, 500, 600, 600)));
    EXPECT_TRUE(window->getUpdateRect().isEmpty());
    view->drawn.clear();
    window->paint(true);
    EXPECT_TRUE(view->drawn.empty());
}

TEST_F(Painting, PaintsDirectlyWhenTheBufferCannotBeHad)
{
    UOffscreen::deleteSharedBuffer();
    window->setDeferDrawing(false);
    EXPECT_TRUE(window->paint(true));
    EXPECT_EQ(pixel(20, 20), 0xFF0000u);
}

namespace {
struct NoEraseWindow : UDocWindow {
    NoEraseWindow() : UDocWindow(URect(0, 0, 100, 100), 0x1 | UWindow::kNoErase, "no erase") {}
};
} // namespace

TEST_F(Painting, WindowThatKeepsItsBackgroundIsErasedOnlyAfterAResize)
{
    auto* plain = new NoEraseWindow;
    plain->show();
    plain->setDeferDrawing(false);
    plain->setBackgroundBrush(UBrush(UColor(0x0000FFu)));
    plain->paint(true);
    const auto at = [plain](int32_t x, int32_t y) { return plain->getPixels()->getHandle()->getPixel(x, y) & 0xFFFFFF; };
    EXPECT_NE(at(5, 5), 0x0000FFu);
    plain->setClientSize(UPoint(120, 120)); // repaints through the buffer, erasing
    EXPECT_EQ(at(5, 5), 0x0000FFu);
}
