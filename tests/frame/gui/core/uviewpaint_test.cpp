// A view tree painted into an off-screen bitmap: every view draws in its own coordinates through
// the device up the tree, children over their parent, later children over earlier ones.
#include <gtest/gtest.h>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"
#include "frame/values/ucolor.h"
#include "platform/draw/drawsurface.h"
#include "viewtestsupport.h"

namespace {

// Fills its whole client area with one colour, then draws its children.
struct PaintView : UView {
    unsigned rgb;
    PaintView(const URect& frame, unsigned rgb) : UView(frame, "paint"), rgb(rgb) {}
    bool draw(const URect& update) override
    {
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
        return UView::draw(update);
    }
};

uint32_t pixelOf(UColor color) { return (color.getRed8() << 16) | (color.getGreen8() << 8) | color.getBlue8(); }

TEST(ViewPainting, ChildrenPaintOverTheirParentInListOrder)
{
    UBitmap bitmap(UPoint(100, 100));
    auto* device = new UOffscreen(&bitmap);
    auto* root = new PaintView(URect(0, 0, 100, 100), 0x000000);
    auto* low = new PaintView(URect(10, 10, 60, 60), 0x0000FF);
    auto* high = new PaintView(URect(40, 40, 90, 90), 0x00FF00);
    auto* inner = new PaintView(URect(5, 5, 10, 10), 0xFF0000);
    root->addView(low);
    root->addView(high);
    high->addView(inner);
    root->setDrawDevice(device);

    root->drawView(URect(0, 0, 100, 100));
    platform::DrawSurface* surface = bitmap.getHandle();
    ASSERT_NE(surface, nullptr);
    struct Probe {
        int32_t x, y;
        unsigned rgb;
    };
    const Probe probes[] = {
        {5, 5, 0x000000},   // the root only
        {20, 20, 0x0000FF}, // low
        {50, 50, 0x00FF00}, // high, drawn after low, covers it
        {46, 46, 0xFF0000}, // inner, inside high at (5, 5)
        {95, 95, 0x000000},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(surface->getPixel(p.x, p.y), pixelOf(UColor(p.rgb))) << p.x << "," << p.y;

    root->bringViewToFront(low);
    root->drawView(URect(0, 0, 100, 100));
    EXPECT_EQ(surface->getPixel(50, 50), pixelOf(UColor(0x0000FFu)));

    root->setDrawDevice(nullptr);
    device->release();
    root->release();
}

TEST(ViewPainting, AViewIsNotDeletedWhileItsBufferIsInstalled)
{
    UBitmap bitmap(UPoint(10, 10));
    auto* device = new UOffscreen(&bitmap);
    auto* view = new UView(URect(0, 0, 10, 10), "buffered");
    view->setDrawDevice(device);
    view->release(); // kept: the buffer still points at it
    EXPECT_EQ(view->getOwnDrawDevice(), device);
    view->setDrawDevice(nullptr); // now it goes
    device->release();
}

} // namespace
