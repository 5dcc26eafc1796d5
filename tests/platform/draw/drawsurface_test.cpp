// The drawing surface: thin lines without their end pixel, raster operations, shapes, clipping,
// block transfers, blending and scrolling, checked pixel by pixel. Each picture is also written as a
// PNG into the build's test-output/draw folder for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "platform/draw/drawsurface.h"
#include "support/testoutput.h"

using platform::BlitRop;
using platform::DrawSurface;
using platform::PixelRect;
using platform::Rop2;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

void save(const DrawSurface& surface, const std::string& name)
{
    EXPECT_TRUE(surface.writePng((testsupport::outputFolder("draw") / (name + ".png")).string()));
}

int countColor(const DrawSurface& s, uint32_t color, const PixelRect& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += s.getPixel(x, y) == color;
    return n;
}

TEST(DrawSurfaceTest, ThinLinesLeaveOutTheirEndPixel)
{
    DrawSurface s(40, 40);
    ASSERT_TRUE(s.isValid());
    EXPECT_EQ(s.getPixel(0, 0), kWhite);
    s.setPen({platform::PenStyle::Solid, 1, kBlack});
    s.moveTo(5, 5);
    s.lineTo(15, 5); // horizontal: x 5..14
    s.moveTo(20, 10);
    s.lineTo(20, 20); // vertical: y 10..19
    s.moveTo(0, 30);
    s.lineTo(5, 35); // diagonal: 5 pixels
    save(s, "surface-lines");
    EXPECT_EQ(s.getPixel(5, 5), kBlack);
    EXPECT_EQ(s.getPixel(14, 5), kBlack);
    EXPECT_EQ(s.getPixel(15, 5), kWhite);
    EXPECT_EQ(s.getPixel(20, 19), kBlack);
    EXPECT_EQ(s.getPixel(20, 20), kWhite);
    EXPECT_EQ(countColor(s, kBlack, {0, 0, 40, 40}), 10 + 10 + 5);
    EXPECT_EQ(s.getPixel(4, 34), kBlack);
    EXPECT_EQ(s.getPixel(5, 35), kWhite);
}

TEST(DrawSurfaceTest, VeryLongLinesCostOnlyTheirVisiblePart)
{
    DrawSurface s(50, 50);
    s.setPen({platform::PenStyle::Solid, 1, kBlack});
    s.moveTo(10, -2000000000);
    s.lineTo(10, 2000000000);
    s.moveTo(-2000000000, -2000000000);
    s.lineTo(2000000000, 2000000000);
    s.moveTo(30, 100000); // entirely outside
    s.lineTo(40, 3000000);
    EXPECT_EQ(countColor(s, kBlack, {10, 0, 11, 50}), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(s.getPixel(i, i), kBlack) << i;
    EXPECT_EQ(countColor(s, kBlack, {0, 0, 50, 50}), 50 + 49);
}

TEST(DrawSurfaceTest, RasterOperationsAreBitwise)
{
    DrawSurface s(20, 4);
    s.fillRect({0, 0, 20, 4}, 0x123456);
    struct Case {
        Rop2 rop;
        uint32_t expected;
    };
    const Case cases[] = {
        {Rop2::Copy, 0x0F0F0F},
        {Rop2::Merge, 0x123456 | 0x0F0F0F},
        {Rop2::NotXor, ~(0x123456u ^ 0x0F0F0Fu) & 0xFFFFFF},
        {Rop2::Xor, 0x123456 ^ 0x0F0F0F},
        {Rop2::Not, ~0x123456u & 0xFFFFFF},
    };
    int x = 0;
    for (const Case& c : cases) {
        s.setRop2(c.rop);
        s.setPen({platform::PenStyle::Solid, 1, 0x0F0F0F});
        s.moveTo(x, 1);
        s.lineTo(x + 2, 1);
        EXPECT_EQ(s.getPixel(x, 1), c.expected) << static_cast<int>(c.rop);
        EXPECT_EQ(s.getPixel(x + 2, 1), 0x123456u);
        x += 4;
    }
    s.invertRect({0, 3, 20, 4});
    EXPECT_EQ(s.getPixel(7, 3), ~0x123456u & 0xFFFFFF);
    s.invertRect({0, 3, 20, 4});
    EXPECT_EQ(s.getPixel(7, 3), 0x123456u); // twice inverted is the original
    save(s, "surface-rop2");
}

TEST(DrawSurfaceTest, ShapesStayInsideTheirRectangleAndTheClip)
{
    DrawSurface s(60, 40);
    s.setBrush({false, kRed});
    s.setPen({platform::PenStyle::Solid, 1, kBlack});
    s.ellipse({10, 10, 30, 30});
    // Inscribed: the right and bottom edges are left out, the middle is filled.
    EXPECT_EQ(s.getPixel(20, 20), kRed);
    EXPECT_EQ(countColor(s, kWhite, {10, 10, 30, 30}) > 0, true);
    EXPECT_EQ(countColor(s, kRed, {0, 0, 60, 40}) + countColor(s, kBlack, {0, 0, 60, 40}),
              countColor(s, kRed, {10, 10, 30, 30}) + countColor(s, kBlack, {10, 10, 30, 30}));
    EXPECT_EQ(s.getPixel(10, 20), kBlack); // the outline touches the left edge
    EXPECT_EQ(s.getPixel(30, 20), kWhite);

    // A self-intersecting polygon fills even-odd: the doubled centre stays empty.
    const int32_t star[] = {40, 5, 55, 5, 55, 20, 45, 20, 45, 10, 50, 10, 50, 15, 40, 15};
    s.setPen({platform::PenStyle::Null, 1, 0});
    s.setBrush({false, 0x0000FF});
    s.polygon(star, 8);
    EXPECT_EQ(s.getPixel(41, 6), 0x0000FFu);
    EXPECT_EQ(s.getPixel(47, 12), kWhite);

    s.setClip({0, 32, 20, 36});
    s.fillRect({0, 30, 60, 40}, 0x00FF00);
    EXPECT_EQ(countColor(s, 0x00FF00, {0, 0, 60, 40}), 20 * 4);
    save(s, "surface-shapes");
}

TEST(DrawSurfaceTest, BlitsWithRasterOperationsAndTransparency)
{
    DrawSurface source(4, 4);
    source.fillRect({0, 0, 4, 4}, 0x00FF00);
    source.setPixel(1, 1, 0xFF00FF);
    DrawSurface s(20, 10);
    s.fillRect({0, 0, 20, 10}, 0x0000FF);
    s.bitBlt({0, 0, 4, 4}, source, 0, 0, BlitRop::SrcCopy);
    EXPECT_EQ(s.getPixel(1, 1), 0xFF00FFu);
    s.bitBlt({5, 0, 9, 4}, source, 0, 0, BlitRop::NotXor);
    EXPECT_EQ(s.getPixel(5, 0), ~(0x00FF00u ^ 0x0000FFu) & 0xFFFFFF);
    s.bitBlt({10, 0, 14, 4}, source, 0, 0, BlitRop::SrcInvert);
    EXPECT_EQ(s.getPixel(10, 0), 0x00FFFFu);
    s.transparentBlt({15, 0, 19, 4}, source, {0, 0, 4, 4}, 0x00FF00);
    EXPECT_EQ(s.getPixel(15, 0), 0x0000FFu);
    EXPECT_EQ(s.getPixel(16, 1), 0xFF00FFu);
    s.stretchBlt({0, 5, 8, 9}, source, {0, 0, 4, 2});
    EXPECT_EQ(s.getPixel(2, 7), 0xFF00FFu);
    EXPECT_EQ(s.getPixel(3, 8), 0xFF00FFu);
    EXPECT_EQ(s.getPixel(4, 7), 0x00FF00u);
    save(s, "surface-blits");
}

TEST(DrawSurfaceTest, AlphaBlendStaysInRange)
{
    DrawSurface dest(4, 1);
    dest.fillRect({0, 0, 4, 1}, 0xC8C8C8);
    // A source that is not premultiplied: colour 255 with alpha 128.
    DrawSurface src(1, 1, true);
    const uint8_t pixel[4] = {255, 255, 255, 128};
    src.putBits({0, 0, 1, 1}, pixel, 1, 1, 4, 32, true, 0, 0);
    dest.alphaBlend({0, 0, 1, 1}, src, {0, 0, 1, 1}, 255, true);
    EXPECT_EQ(dest.getPixel(0, 0), 0xFFFFFFu); // saturated, not wrapped
    DrawSurface opaque(1, 1);
    opaque.fillRect({0, 0, 1, 1}, 0x000000);
    dest.alphaBlend({1, 0, 2, 1}, opaque, {0, 0, 1, 1}, 128, false);
    EXPECT_EQ(dest.getPixel(1, 0), 0x646464u);
    dest.alphaBlend({2, 0, 3, 1}, opaque, {0, 0, 1, 1}, 0, false);
    EXPECT_EQ(dest.getPixel(2, 0), 0xC8C8C8u);
}

TEST(DrawSurfaceTest, ScrollMovesPixelsAndReportsTheUncoveredBand)
{
    DrawSurface s(10, 10);
    s.setPixel(2, 2, kRed);
    const auto uncovered = s.scroll({0, 0, 10, 10}, 0, 3);
    EXPECT_EQ(s.getPixel(2, 5), kRed);
    ASSERT_EQ(uncovered.size(), 1u);
    EXPECT_EQ(uncovered[0].top, 0);
    EXPECT_EQ(uncovered[0].bottom, 3);
}

TEST(DrawSurfaceTest, TextIsDrawnAtItsBaselineAndMeasured)
{
    DrawSurface s(120, 40);
    s.setFont({"Arial", 20, false, false, false, false, false});
    s.setTextColor(kBlack);
    s.setBackOpaque(false);
    s.setTextAlign(platform::TextAlign::Baseline);
    const auto metrics = s.textMetrics();
    EXPECT_GT(metrics.ascent, 10);
    EXPECT_GT(metrics.descent, 0);
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
    const int width = s.textWidth("HHHH");
    EXPECT_GT(width, 40);
    EXPECT_EQ(s.textWidth(""), 0);
    s.textOut(10, 30, "HHHH");
    save(s, "surface-text");
    // "H" has no descender: ink above the baseline, none below it, none left of the start.
    EXPECT_GT(countColor(s, kBlack, {10, 30 - metrics.ascent, 10 + width, 30}), 20);
    EXPECT_EQ(countColor(s, kBlack, {0, 30, 120, 40}), 0);
    EXPECT_EQ(countColor(s, kBlack, {0, 0, 10, 40}), 0);
}

TEST(DrawSurfaceTest, BadSizesGiveAnInvalidSurfaceThatDrawsNothing)
{
    DrawSurface none(0, 10);
    EXPECT_FALSE(none.isValid());
    none.fillRect({0, 0, 5, 5}, kRed);
    none.moveTo(0, 0);
    none.lineTo(5, 5);
    EXPECT_EQ(none.getPixel(0, 0), 0u);
    DrawSurface huge(100000, 10);
    EXPECT_FALSE(huge.isValid());
}

} // namespace
