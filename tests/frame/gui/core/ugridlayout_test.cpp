// Grid cell layout in row and column order, and bounds that follow a subclass's cells; polygons.
#include <gtest/gtest.h>

#include "frame/gui/core/ugridlayout.h"
#include "frame/gui/core/upolygon.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

void gridLayoutExpectRect(const URect& r, int32_t l, int32_t t, int32_t rt, int32_t b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

// Cell 2 is twice as wide as the others.
class WideCellLayout : public UGridLayout {
public:
    using UGridLayout::UGridLayout;
    URect& getCellRect(URect& rect, int32_t index) const override
    {
        UGridLayout::getCellRect(rect, index);
        if (index == 2)
            rect.right += 50;
        return rect;
    }
};

} // namespace

TEST(UGridLayoutTest, CellsInRowAndColumnOrder)
{
    struct Case {
        int16_t order;
        int32_t index;
        URect expected;
    };
    const Case cases[] = {
        {0, 5, URect(20, 10, 40, 20)}, {UGridLayout::kColumnOrder, 5, URect(20, 10, 40, 20)},
        {0, 1, URect(20, 0, 40, 10)},  {UGridLayout::kColumnOrder, 1, URect(0, 10, 20, 20)},
        {0, 0x10003, URect(60, 0, 80, 10)}, // only the low 16 bits of the index count
    };
    for (const Case& c : cases) {
        UGridLayout grid(4, 10, 20, 10, c.order);
        URect r;
        grid.getCellRect(r, c.index);
        EXPECT_TRUE(r.isEqual(c.expected)) << c.order << " " << c.index;
    }
    URect bounds;
    UGridLayout(4, 10, 20, 10, 0).getBounds(bounds);
    gridLayoutExpectRect(bounds, 0, 0, 80, 30);
    WideCellLayout(4, 10, 20, 10, 0).getBounds(bounds);
    gridLayoutExpectRect(bounds, 0, 0, 110, 30);
    UGridLayout(0, 3, 20, 10, 0).getBounds(bounds); // no cells per line counts as one
    gridLayoutExpectRect(bounds, 0, 0, 20, 30);
}

TEST(UPolygonTest, BoundsOutlinesOffsetsAndGrowth)
{
    UPolygon poly;
    gridLayoutExpectRect(poly.getBounds(), 32000, 32000, -32000, -32000);
    poly.moveTo(UPoint(5, 7));
    gridLayoutExpectRect(poly.getBounds(), 5, 7, 5, 7);
    poly.moveTo(UPoint(9, 1)); // a restart keeps the earlier points in the bounds
    EXPECT_EQ(poly.getCount(), 2);
    gridLayoutExpectRect(poly.getBounds(), 5, 1, 9, 7);

    UPolygon rect;
    rect.addRect(URect(0, 0, 10, 20));
    const int32_t corners[] = {0, 0, 10, 0, 10, 20, 0, 20, 0, 0};
    ASSERT_EQ(rect.getCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rect.getCoords()[i], corners[i]) << i;
    rect.offset(UPoint(3, -4));
    EXPECT_EQ(rect.getCoords()[2], 13);
    EXPECT_EQ(rect.getCoords()[5], 16);
    gridLayoutExpectRect(rect.getBounds(), 0, 0, 10, 20); // offsetting leaves the bounds

    UPolygon grown;
    grown.moveTo(UPoint(0, 0));
    for (int i = 1; i < 600; ++i)
        grown.lineTo(UPoint(i, -i));
    ASSERT_EQ(grown.getPointCount(), 600);
    EXPECT_EQ(grown.getCoords()[2 * 23], 23);
    EXPECT_EQ(grown.getCoords()[2 * 599 + 1], -599);
}

TEST(UPolygonTest, StoredFormIsTheCoordinateCountThenTheCoordinates)
{
    UPolygon poly;
    poly.moveTo(UPoint(1, 2));
    poly.lineTo(UPoint(3, 4));
    poly.lineTo(UPoint(-5, 6));
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(poly.writeTo(out));
    }
    ASSERT_EQ(stream.getSize(), 4 + 6 * 4);
    stream.rewind();
    int32_t count = 0;
    ASSERT_TRUE(stream.readInt32(&count));
    EXPECT_EQ(count, 6);
    stream.rewind();
    FObjectArchive in(&stream, false);
    UPolygon back;
    ASSERT_TRUE(back.readFrom(in));
    ASSERT_EQ(back.getCount(), 6);
    EXPECT_EQ(back.getCoords()[4], -5);
    gridLayoutExpectRect(back.getBounds(), -5, 2, 3, 6);

    // An odd count cannot be pairs of coordinates.
    FMemoryStream odd;
    ASSERT_TRUE(odd.writeInt32(3));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(odd.writeInt32(i));
    odd.rewind();
    FObjectArchive oddIn(&odd, false);
    UPolygon kept(poly);
    EXPECT_FALSE(kept.readFrom(oddIn));
    EXPECT_EQ(kept.getCount(), 6);
}
