// Device-independent bitmaps: row lengths, alpha handling on 32-bit pixels, the key colour turned
// into alpha, fills, copies and nearest-neighbour rotation, read back from the rows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "frame/gui/core/ubitmap.h"

namespace {

using Pixel = std::array<uint8_t, 4>; // blue, green, red, alpha

// Picture coordinates (y from the top) into the bottom-up rows.
uint8_t* at(UDIBitmap& b, int32_t x, int32_t y)
{
    return b.getBits() + static_cast<size_t>(b.getHeight() - 1 - y) * b.getRowBytes() + static_cast<size_t>(x) * (b.getDepth() / 8);
}
void put(UDIBitmap& b, int32_t x, int32_t y, Pixel p)
{
    std::copy(p.begin(), p.begin() + b.getDepth() / 8, at(b, x, y));
}
Pixel get(UDIBitmap& b, int32_t x, int32_t y)
{
    Pixel p{0, 0, 0, 0};
    std::copy(at(b, x, y), at(b, x, y) + b.getDepth() / 8, p.begin());
    return p;
}

TEST(DIBitmap, RowsAreWholeWords)
{
    struct Case {
        int32_t width, depth, bytes;
    } const cases[] = {{1, 1, 4},  {9, 1, 4},   {33, 1, 8},  {1, 4, 4},   {3, 4, 4},   {9, 4, 8},
                       {1, 8, 4},  {5, 8, 8},   {1, 24, 4},  {3, 24, 12}, {5, 24, 16}, {1, 32, 4},
                       {9, 32, 36}};
    for (const Case& c : cases)
        EXPECT_EQ(UDIBitmap::rowBytesOf(c.width, c.depth), c.bytes) << c.width << " at " << c.depth;
    EXPECT_EQ(UDIBitmap(UPoint(3, 2), 24).getRowBytes(), 12);
}

TEST(DIBitmap, AlphaIsPremultipliedAndTakenBack)
{
    struct Case {
        Pixel straight, premultiplied;
    } const cases[] = {
        {{200, 100, 50, 128}, {100, 50, 25, 128}},
        {{200, 100, 50, 0}, {0, 0, 0, 0}},
        {{200, 100, 50, 255}, {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        UDIBitmap b(UPoint(1, 1), 32);
        put(b, 0, 0, c.straight);
        b.premultiplyAlpha();
        EXPECT_EQ(get(b, 0, 0), c.premultiplied);
    }
    UDIBitmap b(UPoint(1, 1), 32);
    put(b, 0, 0, {100, 50, 25, 128});
    b.unpremultiplyAlpha();
    EXPECT_EQ(get(b, 0, 0), (Pixel{200, 100, 50, 128}));
    put(b, 0, 0, {255, 255, 255, 1}); // not premultiplied: held at 255
    b.unpremultiplyAlpha();
    EXPECT_EQ(get(b, 0, 0), (Pixel{255, 255, 255, 1}));
    b.setAlpha(77);
    EXPECT_EQ(get(b, 0, 0)[3], 77);

    // 24-bit pictures have no alpha to change.
    UDIBitmap rgb(UPoint(1, 1), 24);
    put(rgb, 0, 0, {1, 2, 3, 0});
    rgb.setAlpha(0);
    rgb.premultiplyAlpha();
    EXPECT_EQ(get(rgb, 0, 0), (Pixel{1, 2, 3, 0}));
}

TEST(DIBitmap, TheKeyColourBecomesTransparentAndEverythingElseOpaque)
{
    UDIBitmap b(UPoint(3, 1), 32);
    put(b, 0, 0, {255, 0, 255, 10}); // magenta
    put(b, 1, 0, {255, 0, 254, 10}); // nearly
    put(b, 2, 0, {0, 0, 0, 0});
    b.setTransparentColor(UColor(0xFF00FFu));
    EXPECT_EQ(get(b, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(get(b, 1, 0), (Pixel{255, 0, 254, 255}));
    EXPECT_EQ(get(b, 2, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_TRUE(b.hasTransparentColor());
    b.clearTransparentColor();
    EXPECT_EQ(get(b, 0, 0)[3], 255);
    EXPECT_EQ(b.getTransparentColor(), -1);
    EXPECT_TRUE(b.hasTransparentColor()); // 32-bit pixels carry their own transparency
    EXPECT_FALSE(UDIBitmap(UPoint(1, 1), 24).hasTransparentColor());
}

TEST(DIBitmap, FillsCopiesAndSizes)
{
    UDIBitmap b(UPoint(2, 2), 32);
    b.fill(UColor(0xFF0000u));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(get(b, x, y), (Pixel{0, 0, 255, 255}));
    UDIBitmap rgb(UPoint(2, 1), 24);
    rgb.fill(UColor(0x0080FFu));
    EXPECT_EQ(get(rgb, 1, 0), (Pixel{255, 128, 0, 0}));

    UDIBitmap picture(UPoint(40, 30), 32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            put(picture, x, y, {uint8_t(x), uint8_t(y), uint8_t(x + y), 255});
    picture.setDrawAlpha(99);
    UDIBitmap copy(picture);
    EXPECT_EQ(copy.getWidth(), 40);
    EXPECT_EQ(copy.getHeight(), 30);
    EXPECT_EQ(copy.getDrawAlpha(), 99);
    EXPECT_EQ(get(copy, 39, 29), get(picture, 39, 29));
    EXPECT_EQ(get(copy, 7, 3), (Pixel{7, 3, 10, 255}));

    EXPECT_TRUE(picture.setSize(UPoint(20, 15)));
    EXPECT_EQ(picture.getWidth(), 20);
    EXPECT_EQ(get(picture, 10, 5), (Pixel{20, 10, 30, 255})); // stretched, not cut

    UDIBitmap byName;
    EXPECT_EQ(byName.getWidth(), 1);
    EXPECT_EQ(byName.getDrawAlpha(), -1);
    EXPECT_EQ(byName.getDepth(), 32);
    ASSERT_NE(byName.getBits(), nullptr); // made on demand, 32 bits
}

TEST(DIBitmap, RotationCopiesNearestPixelsAboutTheCentres)
{
    UDIBitmap source(UPoint(5, 5), 32);
    put(source, 3, 2, {1, 2, 3, 255}); // right of the centre (2, 2)
    UDIBitmap same(UPoint(5, 5), 32);
    UDIBitmap::rotate(&same, &source, 0.0f);
    EXPECT_EQ(get(same, 3, 2), (Pixel{1, 2, 3, 255}));

    UDIBitmap turned(UPoint(5, 5), 32);
    UDIBitmap::rotate(&turned, &source, static_cast<float>(M_PI / 2));
    // sx = 2 + dy, sy = 2 - dx: the pixel lands below the centre.
    EXPECT_EQ(get(turned, 2, 3), (Pixel{1, 2, 3, 255}));
    EXPECT_EQ(get(turned, 3, 2), (Pixel{0, 0, 0, 0}));

    // Target pixels no source pixel reaches stay as they were.
    UDIBitmap wide(UPoint(9, 1), 32);
    UDIBitmap narrow(UPoint(1, 1), 32);
    put(narrow, 0, 0, {9, 9, 9, 255});
    wide.setAlpha(200);
    UDIBitmap::rotate(&wide, &narrow, 0.0f);
    EXPECT_EQ(get(wide, 4, 0), (Pixel{9, 9, 9, 255}));
    EXPECT_EQ(get(wide, 0, 0), (Pixel{0, 0, 0, 200}));
    // Different depths are not mixed.
    UDIBitmap rgb(UPoint(5, 5), 24);
    UDIBitmap::rotate(&rgb, &source, 0.0f);
    EXPECT_EQ(get(rgb, 3, 2), (Pixel{0, 0, 0, 0}));
}

} // namespace
