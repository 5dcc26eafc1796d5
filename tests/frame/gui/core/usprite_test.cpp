// Sprites over a patterned view: after every move only the sprite's rectangle differs from the
// background, with and without the second buffer, and hiding leaves the view as it was.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/usprite.h"
#include "frame/values/ucolor.h"
#include "picturetestsupport.h"

namespace {

constexpr int32_t kW = 120;
constexpr int32_t kH = 80;

uint32_t patternAt(int32_t x, int32_t y) { return static_cast<uint32_t>((x * 7 + y * 131) & 0xFFFFFF); }

void paintPattern(PortCanvas& canvas)
{
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            canvas.bitmap->getHandle()->fillRect({x, y, x + 1, y + 1}, patternAt(x, y));
}

void drawRed(UDrawPort& port, USprite& sprite)
{
    port.setBrush(UBrush(UColor(0xFFFF, 0, 0)));
    port.fillRect(sprite.getRect());
}

// Pixels that differ from what the view should show: the pattern, and red inside the sprite.
int wrongPixels(const PortCanvas& canvas, const URect* sprite)
{
    int wrong = 0;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const bool inside = sprite && x >= sprite->left && x < sprite->right && y >= sprite->top &&
                                y < sprite->bottom;
            wrong += canvas.pixel(x, y) != (inside ? 0xFF0000u : patternAt(x, y));
        }
    return wrong;
}

} // namespace

TEST(Sprite, MovesRestoreTheBackgroundBehindThem)
{
    const UPoint path[] = {{30, 20}, {32, 21}, {29, 25}, {27, 18}, {35, 15}, {90, 60}, {95, 58}, {5, 3}, {-8, -4}};
    for (int32_t flags : {0, USprite::kDoubleBuffered}) {
        PortCanvas canvas(kW, kH);
        paintPattern(canvas);
        UDrawPort port(canvas.view);
        FRef<USprite> sprite = FRef<USprite>::adopt(new USprite(URect(10, 10, 30, 22), flags, drawRed, UPoint(15, 12), nullptr));
        sprite->setPosition(UPoint(15, 12));
        sprite->show(port, URect(kW, kH));
        URect r = sprite->getRect();
        EXPECT_TRUE(r.isEqual(URect(10, 10, 30, 22)));
        EXPECT_EQ(wrongPixels(canvas, &r), 0);
        for (const UPoint& p : path) {
            sprite->moveTo(port, p);
            r = sprite->getRect();
            EXPECT_EQ(r.left, p.x - 5);
            EXPECT_EQ(r.top, p.y - 2);
            URect visible(r);
            visible.intersect(URect(kW, kH));
            EXPECT_EQ(wrongPixels(canvas, &visible), 0) << "flags " << flags << " at " << p.x << "," << p.y;
        }
        sprite->hide(port);
        EXPECT_EQ(wrongPixels(canvas, nullptr), 0) << "flags " << flags;
        sprite->moveTo(port, UPoint(60, 40)); // hidden: moves without drawing
        EXPECT_EQ(wrongPixels(canvas, nullptr), 0) << "flags " << flags;
    }
}

TEST(Sprite, SplitGivesTheUncoveredBandsAndTheOverlap)
{
    const URect a(10, 10, 30, 20);
    struct Case { URect b, band, side, overlap; };
    const Case cases[] = {
        {URect(14, 13, 34, 23), URect(10, 10, 30, 13), URect(10, 13, 14, 20), URect(14, 13, 30, 20)},
        {URect(6, 13, 26, 23), URect(10, 10, 30, 13), URect(26, 13, 30, 20), URect(10, 13, 26, 20)},
        {URect(14, 7, 34, 17), URect(10, 17, 30, 20), URect(10, 10, 14, 17), URect(14, 10, 30, 17)},
        {URect(6, 7, 26, 17), URect(10, 17, 30, 20), URect(26, 10, 30, 17), URect(10, 10, 26, 17)},
        {URect(50, 50, 70, 60), URect(), URect(), a},
    };
    for (const Case& c : cases) {
        URect band, side, overlap;
        USprite::split(a, c.b, band, side, overlap);
        EXPECT_TRUE(band.isEqual(c.band)) << c.b.left << "," << c.b.top;
        EXPECT_TRUE(side.isEqual(c.side)) << c.b.left << "," << c.b.top;
        EXPECT_TRUE(overlap.isEqual(c.overlap)) << c.b.left << "," << c.b.top;
    }
}
