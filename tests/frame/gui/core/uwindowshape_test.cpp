// Window shapes: regions from bitmaps, composed shapes whose corner pieces follow the window's
// edges, the interface's identity, and a window's outline on the layer.
#include <gtest/gtest.h>

#include "frame/base/cmunknown.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uwindowshape.h"
#include "frame/values/ucolor.h"
#include "framelayertestsupport.h"

namespace {

constexpr uint32_t kKey = 0xFF00FF;

// A bitmap of the colour with the transparent key where `keyed` says.
template <class Keyed>
UBitmap* picture(int32_t w, int32_t h, Keyed keyed)
{
    auto* bitmap = new UBitmap(UPoint(w, h));
    platform::DrawSurface* pixels = bitmap->getHandle();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels->setPixel(x, y, keyed(x, y) ? kKey : 0x336699);
    return bitmap;
}

platform::PixelRegion shapeOf(platform::WindowSystem& system, const UWindow* window)
{
    std::vector<platform::PixelRect> rects;
    platform::PixelRegion region;
    if (system.getWindowShape(static_cast<platform::WindowHandle>(window->getLayerWindow()), rects))
        for (const auto& r : rects)
            region.combine(platform::PixelRegion(r), platform::PixelRegion::Op::Union);
    return region;
}

class WindowShapes : public FrameOnLayerTest {
protected:
    WindowShapes() : FrameOnLayerTest("ShapeApp") {}
};

} // namespace

TEST(URegion, OpaquePartOfABitmapAndTheInterface)
{
    UBitmap* bitmap = picture(10, 10, [](int x, int) { return x == 0; });
    auto* region = new URegion(bitmap, UColor(kKey));
    bitmap->release();
    EXPECT_TRUE(region->getBounds().isEqual(URect(1, 0, 10, 10)));
    EXPECT_FALSE(region->contains(UPoint(0, 4)));
    EXPECT_TRUE(region->contains(UPoint(9, 9)));

    const int32_t live = getObjectCount();
    void* object = nullptr;
    EXPECT_EQ(region->queryInterface(kWindowShapeIID, &object), cmresult::kOk);
    EXPECT_EQ(object, static_cast<void*>(static_cast<UWindowShape*>(region)));
    EXPECT_EQ(region->queryInterface(kIUnknownIID, &object), cmresult::kOk);
    const uint8_t other[16] = {1};
    object = region;
    EXPECT_EQ(region->queryInterface(other, &object), cmresult::kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(region->release(), 2u);
    EXPECT_EQ(region->release(), 1u);
    EXPECT_EQ(region->release(), 0u);
    EXPECT_EQ(getObjectCount(), live - 1);
}

TEST_F(WindowShapes, ComposedCornerFollowsTheWindowAndNoShapeRestoresTheRectangle)
{
    auto* window = new UDocWindow(URect(20, 20, 220, 170), UWindow::kResizable, "Shaped");
    window->show();
    drain();
    // A 20 x 20 corner whose lower right triangle is transparent, pinned to the bottom right.
    UBitmap* corner = picture(20, 20, [](int x, int y) { return x + y >= 20; });
    auto* composer = new UWindowShapeComposer;
    composer->addRegion(new URegion(corner, UColor(kKey)), UView::kAttachRight | UView::kAttachBottom, nullptr);
    corner->release();
    window->setShape(composer);
    composer->release();

    const auto check = [&] {
        const int32_t w = window->getSize().getWidth(), h = window->getSize().getHeight();
        const platform::PixelRegion shape = shapeOf(*system, window);
        EXPECT_TRUE(shape.contains(0, 0));
        EXPECT_TRUE(shape.contains(w - 20, h - 20)); // the corner's opaque tip
        EXPECT_FALSE(shape.contains(w - 1, h - 1));  // cut away
        EXPECT_FALSE(shape.contains(w - 5, h - 5));
        EXPECT_TRUE(shape.contains(w - 1, 0));
        EXPECT_TRUE(shape.contains(w - 30, h - 1));
    };
    check();
    const int32_t oldWidth = window->getSize().getWidth();
    window->setSize(URect(20, 20, 340, 290), true);
    drain();
    ASSERT_GT(window->getSize().getWidth(), oldWidth);
    check();

    // Without region views the shape is the plain rectangle; no shape gives the rectangle back.
    auto* plain = new UWindowShapeComposer;
    window->setShape(plain);
    plain->release();
    EXPECT_TRUE(shapeOf(*system, window) ==
                platform::PixelRegion(platform::PixelRect{0, 0, window->getSize().getWidth(), window->getSize().getHeight()}));
    window->setShape(nullptr);
    std::vector<platform::PixelRect> rects;
    EXPECT_FALSE(system->getWindowShape(static_cast<platform::WindowHandle>(window->getLayerWindow()), rects));
    window->close();
}
