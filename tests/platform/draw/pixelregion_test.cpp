// Region arithmetic: the four operations on overlapping rectangles, offsets, and the opaque part of
// a picture.
#include <gtest/gtest.h>

#include "platform/draw/pixelregion.h"

using platform::PixelRect;
using platform::PixelRegion;

namespace {

// Counts covered pixels by testing each one: independent of how the rectangles are cut.
int area(const PixelRegion& r)
{
    int n = 0;
    for (int y = -5; y < 40; ++y)
        for (int x = -5; x < 40; ++x)
            n += r.contains(x, y);
    return n;
}

bool disjoint(const PixelRegion& r)
{
    const auto& rects = r.getRects();
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (!rects[i].intersected(rects[j]).isEmpty())
                return false;
    return true;
}

} // namespace

TEST(PixelRegion, CombinesTwoOverlappingRectangles)
{
    // A 10 x 10 square and another one moved by (5, 5): 25 pixels shared.
    struct Case {
        PixelRegion::Op op;
        int pixels;
        PixelRect bounds;
    } cases[] = {
        {PixelRegion::Op::Union, 175, {0, 0, 15, 15}},
        {PixelRegion::Op::Intersect, 25, {5, 5, 10, 10}},
        {PixelRegion::Op::Xor, 150, {0, 0, 15, 15}},
        {PixelRegion::Op::Diff, 75, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        PixelRegion r(PixelRect{0, 0, 10, 10});
        r.combine(PixelRegion(PixelRect{5, 5, 15, 15}), c.op);
        EXPECT_EQ(area(r), c.pixels) << static_cast<int>(c.op);
        EXPECT_TRUE(disjoint(r));
        const PixelRect b = r.getBounds();
        EXPECT_EQ(b.left, c.bounds.left);
        EXPECT_EQ(b.top, c.bounds.top);
        EXPECT_EQ(b.right, c.bounds.right);
        EXPECT_EQ(b.bottom, c.bounds.bottom);
    }
}

TEST(PixelRegion, XorWithItselfIsEmptyAndEqualAreasCompareEqual)
{
    PixelRegion r(PixelRect{2, 3, 12, 9});
    r.combine(PixelRegion(PixelRect{2, 3, 12, 9}), PixelRegion::Op::Xor);
    EXPECT_TRUE(r.isEmpty());
    // The same area built two ways has the same rectangles.
    PixelRegion a(PixelRect{0, 0, 10, 5});
    a.combine(PixelRegion(PixelRect{0, 5, 10, 10}), PixelRegion::Op::Union);
    EXPECT_TRUE(a == PixelRegion(PixelRect{0, 0, 10, 10}));
    a.offset(3, -2);
    EXPECT_TRUE(a.contains(3, -2));
    EXPECT_FALSE(a.contains(2, -2));
}

TEST(PixelRegion, OpaquePartOfAPicture)
{
    platform::DrawSurface picture(10, 10);
    picture.fillRect(picture.getBounds(), 0x123456);
    picture.fillRect({0, 0, 1, 10}, 0xFF00FF); // the left column is the transparent colour
    picture.setPixel(5, 5, 0xFF00FF);          // and a hole
    const PixelRegion r = PixelRegion::fromSurface(picture, 0xFF00FF);
    const PixelRect b = r.getBounds();
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 10);
    EXPECT_EQ(b.bottom, 10);
    EXPECT_EQ(area(r), 89);
    EXPECT_FALSE(r.contains(5, 5));
    EXPECT_TRUE(disjoint(r));
}
