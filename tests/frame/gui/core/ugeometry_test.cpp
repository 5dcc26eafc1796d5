// Points, rectangles and brushes: containment, intersection, union, subtraction, line clipping,
// stored forms and the brush's shared pattern bitmap.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/urect.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

void expectRect(const URect& r, int32_t l, int32_t t, int32_t rt, int32_t b)
{
    EXPECT_TRUE(r.isEqual(URect(l, t, rt, b))) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

TEST(UPointTest, ClampDistanceAndForms)
{
    const URect box(0, 0, 10, 10);
    UPoint p(50, 50);
    p.clamp(box);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    EXPECT_FALSE(box.pointInside(p));
    EXPECT_EQ(box.getOutCode(p), 0);
    UPoint q = box.clampPoint(UPoint(-4, 5));
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 5);
    EXPECT_DOUBLE_EQ(UPoint(0, 0).distance(UPoint(3, 4)), 5.0);

    std::ostringstream text;
    UPoint(3, -4).dump(text);
    EXPECT_EQ(text.str(), "UPoint (3,-4)\n");

    FAttributes attributes;
    UPoint(7, 8).store(attributes);
    UPoint r(1, 1);
    r.restore(attributes);
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, 8);
    FAttributes empty;
    r.restore(empty);
    EXPECT_EQ(r.x, 7);
}

TEST(URectTest, IntersectionUnionAndOverlap)
{
    URect a(0, 0, 10, 10);
    EXPECT_FALSE(a.intersect(URect(20, 20, 30, 30)));
    expectRect(a, 20, 20, 20, 20);

    URect out(1, 1, 1, 1);
    EXPECT_FALSE(URect(0, 0, 10, 10).getIntersection(URect(20, 20, 30, 30), out));
    expectRect(out, 0, 0, 0, 0);
    EXPECT_TRUE(URect(0, 0, 10, 10).getIntersection(URect(10, 0, 20, 10), out));
    expectRect(out, 10, 0, 10, 10);

    EXPECT_TRUE(URect(0, 0, 10, 10).overlaps(URect(10, 0, 20, 10)));
    EXPECT_FALSE(URect(0, 0, 10, 10).overlaps(URect(11, 0, 20, 10)));

    URect j;
    EXPECT_TRUE(j.join(URect(10, 10, 20, 20)));
    expectRect(j, 0, 0, 20, 20);

    URect m(0, 0, 20, 20);
    EXPECT_FALSE(m.moveInside(URect(0, 0, 10, 30)));
    expectRect(m, 0, 0, 20, 20);
    URect n(-5, 25, 5, 35);
    EXPECT_TRUE(n.moveInside(URect(0, 0, 30, 30)));
    expectRect(n, 0, 20, 10, 30);

    URect c(0, 0, 5, 5);
    c.center(URect(0, 0, 10, 10));
    EXPECT_EQ(c.left, 2);
    EXPECT_EQ(c.getWidth(), 5);
}

TEST(URectTest, Subtract)
{
    struct Case {
        URect cut;
        URect expected;
        bool empty;
    };
    const Case cases[] = {
        {URect(0, 0, 10, 5), URect(0, 5, 10, 10), false},
        {URect(0, 5, 10, 10), URect(0, 0, 10, 5), false},
        {URect(3, 3, 6, 6), URect(0, 0, 10, 10), false},
        {URect(-5, -5, 15, 15), URect(0, 0, 0, 0), true},
        {URect(6, -1, 20, 20), URect(0, 0, 6, 10), false},
    };
    for (const Case& c : cases) {
        URect r(0, 0, 10, 10);
        EXPECT_EQ(r.subtract(c.cut), c.empty);
        EXPECT_TRUE(r.isEqual(c.expected)) << c.cut.left << "," << c.cut.top;
    }
}

TEST(URectTest, ClipLine)
{
    const URect box(0, 0, 100, 100);
    struct Case {
        UPoint a, b;
        bool inside;
        UPoint ca, cb;
    };
    const Case cases[] = {
        {{10, 10}, {20, 20}, true, {10, 10}, {20, 20}},
        {{-10, 50}, {110, 50}, true, {0, 50}, {100, 50}},
        {{50, -50}, {50, 150}, true, {50, 0}, {50, 100}},
        {{-10, -10}, {110, 110}, true, {0, 0}, {100, 100}},
        {{-10, -10}, {-5, 50}, false, {}, {}},
        {{-50, 0}, {0, -50}, false, {}, {}},
    };
    for (const Case& c : cases) {
        UPoint a = c.a, b = c.b;
        EXPECT_EQ(box.clipLine(a, b), c.inside) << c.a.x << "," << c.a.y;
        if (c.inside) {
            EXPECT_EQ(a.x, c.ca.x);
            EXPECT_EQ(a.y, c.ca.y);
            EXPECT_EQ(b.x, c.cb.x);
            EXPECT_EQ(b.y, c.cb.y);
        }
    }
}

TEST(URectTest, StoredFormAndDump)
{
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(URect(1, 2, 3, 4).writeTo(out));
    }
    const int32_t* words = reinterpret_cast<const int32_t*>(stream.getBuffer());
    EXPECT_EQ(words[0], 2); // top first
    EXPECT_EQ(words[1], 1);
    stream.rewind();
    FObjectArchive in(&stream, false);
    URect r;
    ASSERT_TRUE(r.readFrom(in));
    expectRect(r, 1, 2, 3, 4);

    std::ostringstream text;
    URect(5, 6, 70, 80).dump(text);
    EXPECT_EQ(text.str(), "   5 6 70 80\n");
}

TEST(UPolygonTest, StoredPointListIsBoundedByTheData)
{
    UPolygon poly;
    poly.moveTo(UPoint(1, 2));
    poly.lineTo(UPoint(-3, 8));
    EXPECT_TRUE(poly.getBounds().isEqual(URect(-3, 2, 1, 8)));
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(poly.writeTo(out));
    }
    stream.rewind();
    {
        FObjectArchive in(&stream, false);
        UPolygon back;
        ASSERT_TRUE(back.readFrom(in));
        ASSERT_EQ(back.getCount(), 4);
        EXPECT_EQ(back.getCoords()[2], -3);
    }
    // A count far beyond the bytes that follow is refused before anything is reserved.
    FMemoryStream bad;
    EXPECT_TRUE(bad.writeInt32(0x7FFFFFFF));
    EXPECT_TRUE(bad.writeInt32(1));
    bad.rewind();
    FObjectArchive in(&bad, false);
    UPolygon kept(poly);
    EXPECT_FALSE(kept.readFrom(in));
    EXPECT_NE(in.error, 0);
    EXPECT_EQ(kept.getCount(), 4);
}

TEST(UBrushTest, CopiesShareTheBitmapAndKeepAlpha)
{
    auto* bitmap = new UBitmap(UPoint(4, 4));
    {
        UBrush brush(bitmap);
        brush.alpha = 0.25f;
        EXPECT_EQ(bitmap->getRetainCount(), 2);
        UBrush copy(brush);
        FRef<CmObject> clone = FRef<CmObject>::adopt(brush.clone());
        EXPECT_EQ(bitmap->getRetainCount(), 4);
        EXPECT_FLOAT_EQ(copy.alpha, 0.25f);
        EXPECT_EQ(static_cast<UBrush*>(clone.get())->getBitmap(), bitmap);
        brush = brush; // self-assignment keeps the bitmap alive
        EXPECT_EQ(bitmap->getRetainCount(), 4);
        UBrush plain(UColor(0)); // a pattern brush has the default colour, black
        plain.alpha = 0.25f;
        EXPECT_TRUE(plain.isEqual(&brush)); // the bitmap is not compared
    }
    EXPECT_EQ(bitmap->getRetainCount(), 1);
    bitmap->release();
}

TEST(UBrushTest, StoredForms)
{
    UBrush brush(UColor(0x336699u));
    brush.mode = 3;
    brush.pattern = 7;
    brush.alpha = 0.5f;
    FAttributes attributes;
    ASSERT_TRUE(brush.store(attributes));
    ASSERT_NE(attributes.getAttributes("Color"), nullptr);
    UBrush restored;
    ASSERT_TRUE(restored.restore(attributes));
    EXPECT_TRUE(restored.isEqual(&brush));

    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(brush.writeTo(out));
    }
    EXPECT_EQ(stream.getSize(), 6 + 2 + 2 + 4);
    stream.rewind();
    FObjectArchive in(&stream, false);
    UBrush read;
    ASSERT_TRUE(read.readFrom(in));
    EXPECT_TRUE(read.isEqual(&brush));
}

} // namespace
