// Drawing bitmaps into a device, read back as pixels: opaque and stretched copies, the key colour of
// the bitmap or of the scheme, constant and per-pixel alpha blending, rotated pictures, and the
// outline of a bitmap without pixels; cutting, filling and resizing.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "picturetestsupport.h"

namespace {

constexpr uint32_t kBack = 0x0000FF;

// Four 2 x 2 blocks: red, green / magenta, white.
UBitmap* quarters()
{
    auto* b = new UBitmap(UPoint(4, 4));
    platform::DrawSurface* s = b->getHandle();
    s->fillRect({0, 0, 2, 2}, 0xFF0000);
    s->fillRect({2, 0, 4, 2}, 0x00FF00);
    s->fillRect({0, 2, 2, 4}, 0xFF00FF);
    s->fillRect({2, 2, 4, 4}, 0xFFFFFF);
    return b;
}

uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

TEST(BitmapDrawing, OpaqueCopiesAndStretching)
{
    FRef<UBitmap> b = FRef<UBitmap>::adopt(quarters());
    PortCanvas canvas(20, 20, kBack);
    EXPECT_TRUE(b->draw(canvas.device, URect(0, 0, 4, 4), URect(1, 1, 5, 5), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(1, 1), 0xFF0000u);
    EXPECT_EQ(canvas.pixel(1, 3), 0xFF00FFu);
    EXPECT_EQ(canvas.pixel(5, 5), kBack);
    // Stretched: each source pixel becomes 2 x 2.
    EXPECT_TRUE(b->draw(canvas.device, URect(2, 0, 4, 2), URect(10, 10, 14, 14), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(canvas.pixel(13, 13), 0x00FF00u);
    EXPECT_EQ(canvas.pixel(14, 14), kBack);
}

TEST(BitmapDrawing, KeyedByTheBitmapsColourOrTheSchemes)
{
    FRef<UBitmap> b = FRef<UBitmap>::adopt(quarters());
    struct Case {
        int32_t own;      // the bitmap's key colour, -1 none
        int32_t scheme;   // the scheme's key colour
        int16_t mode;
        uint32_t magenta; // what the magenta block shows
        uint32_t green;
    } const cases[] = {
        {-1, 0xFF00FF, UBitmap::kCopyMode, 0xFF00FF, 0x00FF00},        // opaque
        {-1, 0xFF00FF, UBitmap::kTransparentMode, kBack, 0x00FF00},    // the scheme's key
        {0x00FF00, 0xFF00FF, UBitmap::kCopyMode, 0xFF00FF, kBack},     // its own, whatever the mode
        {0x00FF00, 0xFF00FF, UBitmap::kTransparentMode, 0xFF00FF, kBack},
    };
    for (const Case& c : cases) {
        UBitmap::setSchemeTransparentColor(UColor(static_cast<unsigned>(c.scheme)));
        b->setTransparentColor(c.own);
        PortCanvas canvas(8, 8, kBack);
        // Stretched to twice the size: keyed drawing stretches too.
        b->draw(canvas.device, URect(0, 0, 4, 4), URect(0, 0, 8, 8), c.mode);
        EXPECT_EQ(canvas.pixel(1, 5), c.magenta) << c.own << " mode " << c.mode;
        EXPECT_EQ(canvas.pixel(5, 1), c.green);
        EXPECT_EQ(canvas.pixel(0, 0), 0xFF0000u);
    }
    UBitmap::setSchemeTransparentColor(UColor(1));
    EXPECT_EQ(UBitmap::getSchemeTransparentColor(), static_cast<int32_t>(UColor(1).getRGB()));
}

TEST(BitmapDrawing, BlendingStraightAndPremultipliedSources)
{
    // A plain bitmap weighs in with the constant alpha alone.
    FRef<UBitmap> red = FRef<UBitmap>::adopt(new UBitmap(UPoint(2, 2)));
    red->fill(UColor(0xFF0000u));
    PortCanvas canvas(4, 4, kBack);
    EXPECT_TRUE(red->drawBlended(canvas.device, URect(0, 0, 2, 2), URect(0, 0, 2, 2), 128, UBitmap::kBlendMode));
    EXPECT_EQ(canvas.pixel(0, 0), rgb(128, 0, 127));
    EXPECT_TRUE(red->drawBlended(canvas.device, URect(0, 0, 2, 2), URect(2, 2, 4, 4), 0, UBitmap::kBlendMode));
    EXPECT_EQ(canvas.pixel(3, 3), kBack);

    // A straight picture made premultiplied, then drawn with its own alpha on top of the constant.
    FRef<UDIBitmap> glass = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(1, 1), 32));
    uint8_t* p = glass->getBits();
    p[0] = 50, p[1] = 100, p[2] = 200, p[3] = 128; // blue, green, red, alpha
    glass->premultiplyAlpha();
    struct Case {
        uint32_t background;
        int16_t drawAlpha;
        uint32_t expected;
    } const cases[] = {
        {0x000000, 255, rgb(100, 50, 25)},
        {0xFFFFFF, 255, rgb(227, 177, 152)},
        {0xFFFFFF, 128, rgb(241, 216, 204)}, // both alphas: the source weighs a quarter
        {0xFFFFFF, -1, rgb(100, 50, 25)}, // plain: the pixel as it is, alpha ignored
    };
    for (const Case& c : cases) {
        PortCanvas under(1, 1, c.background);
        glass->setDrawAlpha(c.drawAlpha);
        EXPECT_TRUE(glass->draw(under.device, URect(0, 0, 1, 1), URect(0, 0, 1, 1), UBitmap::kCopyMode));
        EXPECT_EQ(under.pixel(0, 0), c.expected) << std::hex << c.background << " at " << std::dec << c.drawAlpha;
    }
}

TEST(BitmapDrawing, APictureKeyedAfterLoadingShowsTheGroundThroughItsKey)
{
    // As a skin's picture with a mask colour: 32-bit pixels, keyed after they were read, drawn plainly.
    FRef<UDIBitmap> icon = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(2, 1), 32));
    uint8_t* p = icon->getBits();
    p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255; // magenta: the key
    p[4] = 0, p[5] = 255, p[6] = 0, p[7] = 255;   // green
    icon->setTransparentColor(UColor(0xFF00FFu));
    for (int16_t mode : {UBitmap::kCopyMode, UBitmap::kTransparentMode}) {
        PortCanvas canvas(2, 1, kBack);
        EXPECT_TRUE(icon->draw(canvas.device, URect(0, 0, 2, 1), URect(0, 0, 2, 1), mode));
        EXPECT_EQ(canvas.pixel(0, 0), kBack) << mode;
        EXPECT_EQ(canvas.pixel(1, 0), 0x00FF00u) << mode;
    }
}

TEST(BitmapDrawing, ARotatedPictureLeavesItsCornersTransparent)
{
    FRef<UDIBitmap> source = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(9, 3), 32));
    source->fill(UColor(0xFFFF00u));
    FRef<UDIBitmap> turned = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(9, 9), 32));
    UDIBitmap::rotate(turned.get(), source.get(), static_cast<float>(M_PI / 2));
    PortCanvas canvas(9, 9, kBack);
    turned->draw(canvas.device, turned->getBounds(), URect(0, 0, 9, 9), UBitmap::kCopyMode);
    EXPECT_EQ(canvas.pixel(4, 0), 0xFFFF00u); // the bar now stands upright
    EXPECT_EQ(canvas.pixel(4, 8), 0xFFFF00u);
    EXPECT_EQ(canvas.pixel(0, 4), kBack);
    EXPECT_EQ(canvas.pixel(8, 4), kBack);
}

TEST(BitmapDrawing, WithoutPixelsTheDestinationIsOutlined)
{
    FRef<UBitmap> empty = FRef<UBitmap>::adopt(new UBitmap);
    EXPECT_TRUE(empty->getBounds().isEmpty());
    EXPECT_EQ(empty->createSubBitmap(URect(0, 0, 2, 2)), nullptr);
    PortCanvas canvas(10, 10, kBack);
    EXPECT_TRUE(empty->draw(canvas.device, URect(0, 0, 4, 4), URect(2, 2, 8, 8), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(2, 2), 0x000000u);
    EXPECT_EQ(canvas.pixel(7, 7), 0x000000u);
    EXPECT_EQ(canvas.pixel(4, 4), kBack);
    // Sizes a surface cannot hold leave the bitmap empty.
    EXPECT_EQ(UBitmap(UPoint(100000, 4)).getWidth(), 0);
    EXPECT_EQ(UBitmap(UPoint(-3, 4)).getHeight(), 0);
}

TEST(BitmapDrawing, CutFilledAndResizedPictures)
{
    FRef<UBitmap> b = FRef<UBitmap>::adopt(quarters());
    b->setTransparentColor(0xFF00FF);
    FRef<UBitmap> cut = FRef<UBitmap>::adopt(b->createSubBitmap(URect(2, 2, 4, 4)));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->getWidth(), 2);
    EXPECT_EQ(cut->getHandle()->getPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(cut->getTransparentColor(), 0xFF00FF);
    EXPECT_EQ(b->createSubBitmap(URect(3, 3, 3, 5)), nullptr);

    EXPECT_TRUE(b->setSize(UPoint(8, 8)));
    EXPECT_EQ(b->getWidth(), 8);
    EXPECT_EQ(b->getHandle()->getPixel(7, 0), 0x00FF00u); // stretched, not a cut-out
    EXPECT_EQ(b->getHandle()->getPixel(7, 7), 0xFFFFFFu);
    EXPECT_FALSE(b->setSize(UPoint(0, 8)));
    b->fill(UColor(0x123456u));
    EXPECT_EQ(b->getHandle()->getPixel(3, 5), 0x123456u);
}

} // namespace
