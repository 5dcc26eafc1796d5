// Film strips: frame sizes and rectangles by index, fraction and part, the current frame drawn as a
// bitmap, and strips without frames; the port transform and the value transform beside them.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/utransform.h"
#include "frame/gui/core/utransform2d.h"
#include "picturetestsupport.h"

namespace {

constexpr uint32_t kFrames[] = {0x110000, 0x220000, 0x330000, 0x440000, 0x550000, 0x660000};

// Six 20 x 20 frames side by side, each of its own colour.
UBitmap* sixFrames()
{
    return stripeBitmap(120, 20, {kFrames[0], kFrames[1], kFrames[2], kFrames[3], kFrames[4], kFrames[5]}, 20, true);
}

TEST(FilmStrip, FramesAreTheSourceDividedAlongTheStrip)
{
    FRef<UBitmap> source = FRef<UBitmap>::adopt(sixFrames());
    FRef<UFilmStrip> across = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 6, UFilmStrip::kHorizontal, 100, 0));
    EXPECT_EQ(across->getWidth(), 20);
    EXPECT_EQ(across->getHeight(), 20);
    URect r;
    across->getFrameRect(r, 2);
    EXPECT_TRUE(r.isEqual(URect(40, 0, 60, 20)));
    across->getPartRect(r, 0.5f);
    EXPECT_TRUE(r.isEqual(URect(0, 0, 60, 20)));
    EXPECT_EQ(source->getRetainCount(), 2);

    FRef<UFilmStrip> down = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 6, UFilmStrip::kVertical, 100, 0));
    EXPECT_EQ(down->getWidth(), 120);
    EXPECT_EQ(down->getHeight(), 3); // 20 / 6
    down->getFrameRect(r, 2);
    EXPECT_TRUE(r.isEqual(URect(0, 6, 120, 9)));
}

TEST(FilmStrip, AFractionPicksItsFrame)
{
    FRef<UBitmap> source = FRef<UBitmap>::adopt(sixFrames());
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 6, UFilmStrip::kHorizontal, 100, 0));
    struct Case {
        float fraction;
        int32_t frame;
    } const cases[] = {{0.0f, 0}, {0.5f, 2}, {1.0f, 5}};
    for (const Case& c : cases) {
        URect r;
        strip->getFrameRectAt(r, c.fraction);
        EXPECT_EQ(r.left, c.frame * 20) << c.fraction;
        PortCanvas canvas(30, 30);
        UDrawPort port(canvas.view);
        strip->drawFrameAt(&port, UPoint(5, 5), c.fraction);
        EXPECT_EQ(canvas.pixel(5, 5), kFrames[c.frame]) << c.fraction;
        EXPECT_EQ(canvas.pixel(24, 24), kFrames[c.frame]);
        EXPECT_EQ(canvas.pixel(25, 25), 0u) << "drawn unscaled";
    }
    // Drawing by fraction leaves the current frame alone.
    EXPECT_EQ(strip->getFrame(), 0);
}

TEST(FilmStrip, TheStripDrawnAsABitmapShowsItsCurrentFrame)
{
    FRef<UBitmap> source = FRef<UBitmap>::adopt(sixFrames());
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 6, UFilmStrip::kHorizontal, 100, 1));
    strip->setFrame(3);
    PortCanvas canvas(20, 20);
    EXPECT_TRUE(strip->draw(canvas.device, URect(0, 0, 20, 20), URect(0, 0, 20, 20), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(0, 0), kFrames[3]);
    EXPECT_EQ(canvas.pixel(19, 19), kFrames[3]);

    EXPECT_FALSE(strip->setSize(UPoint(5, 5)));
    EXPECT_EQ(source->getWidth(), 120);
    // Key colour and cut-outs are the source's, through the current frame.
    strip->setTransparentColor(0x123456);
    EXPECT_EQ(source->getTransparentColor(), 0x123456);
    FRef<UBitmap> cut = FRef<UBitmap>::adopt(strip->createSubBitmap(URect(0, 0, 4, 4)));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->getHandle()->getPixel(0, 0), kFrames[3]);

    FRef<UFilmStrip> copy = FRef<UFilmStrip>::adopt(static_cast<UFilmStrip*>(strip->clone()));
    EXPECT_EQ(copy->getFrame(), 3);
    EXPECT_EQ(copy->getSource(), source.get());
}

TEST(FilmStrip, StripsWithoutFramesDrawNothing)
{
    FRef<UBitmap> source = FRef<UBitmap>::adopt(sixFrames());
    FRef<UBitmap> tiny = FRef<UBitmap>::adopt(new UBitmap(UPoint(3, 20)));
    struct Case {
        UBitmap* source;
        int32_t frames;
    } const cases[] = {{source.get(), 0}, {source.get(), -2}, {tiny.get(), 6}, {nullptr, 6}};
    for (const Case& c : cases) {
        FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(c.source, c.frames, UFilmStrip::kHorizontal, 100, 2));
        EXPECT_EQ(strip->getWidth() * strip->getHeight(), 0) << c.frames;
        PortCanvas canvas(30, 30, 0x0000FF);
        UDrawPort port(canvas.view);
        strip->drawFrame(&port, UPoint(0, 0), 0);
        strip->drawFrameAt(&port, UPoint(0, 0), 0.5f);
        strip->drawPart(&port, UPoint(0, 0), 1.0f);
        EXPECT_FALSE(strip->draw(canvas.device, URect(0, 0, 20, 20), URect(0, 0, 20, 20), 4));
        EXPECT_EQ(canvas.pixel(1, 1), 0x0000FFu);
    }
    // Created by name: no source, nothing to draw.
    std::unique_ptr<CmObject> byName(FClassRegistry::get()->createObject("UFilmStrip"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(static_cast<UFilmStrip*>(byName.get())->getWidth(), 0);
    // Fractions far outside the strip give far-away rectangles, never undefined arithmetic.
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 6, UFilmStrip::kHorizontal, 100, 0));
    URect r;
    strip->getFrameRectAt(r, 1e30f);
    strip->getFrameRectAt(r, std::nanf(""));
    EXPECT_EQ(r.left, 0);
}

TEST(Transforms, PortTransformsMapForwardAndBack)
{
    struct Case {
        UPoint offset, scale, in, out;
    } const cases[] = {
        {UPoint(10, 20), UPoint(1, 1), UPoint(0, 0), UPoint(10, 20)},
        {UPoint(10, 20), UPoint(2, 2), UPoint(3, 4), UPoint(16, 28)},
        {UPoint(-5, 0), UPoint(3, 1), UPoint(-2, 7), UPoint(-11, 7)},
    };
    for (const Case& c : cases) {
        UTransform2D t(c.offset);
        t.scaleBy(c.scale);
        UPoint p(c.in);
        t.apply(p);
        EXPECT_TRUE((p.x == c.out.x && p.y == c.out.y)) << p.x << "," << p.y;
        t.inverse(p);
        EXPECT_TRUE((p.x == c.in.x && p.y == c.in.y));
    }
}

TEST(Transforms, TheValueTransformTruncatesFloatsTowardZero)
{
    struct Doubling : UTransform {
        int32_t transformInt(int32_t v) override { return 2 * v; }
    };
    UTransform identity;
    EXPECT_EQ(identity.transformFloat(2.7f), 2.0f);
    EXPECT_EQ(identity.transformFloat(-2.7f), -2.0f);
    EXPECT_EQ(identity.transformInt(-7), -7);
    Doubling doubling;
    EXPECT_EQ(doubling.transformFloat(2.7f), 4.0f);
    EXPECT_EQ(identity.transformFloat(1e20f), 2147483520.0f);
    EXPECT_EQ(identity.transformFloat(std::nanf("")), 0.0f);
    std::unique_ptr<CmObject> made(FClassRegistry::get()->createObject("UTransform"));
    EXPECT_NE(made, nullptr);
}

} // namespace
