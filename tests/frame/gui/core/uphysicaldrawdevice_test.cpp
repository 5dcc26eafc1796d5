// The physical draw device over a bitmap: the line rules (end points, clamping, dotted pens), shapes,
// text placement, the state cache, clip handling and pattern fills, checked pixel by pixel.
#include <gtest/gtest.h>

#include "drawtestsupport.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/upolygon.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

TEST(UPhysicalDrawDeviceTest, SolidLinesDrawBothEndPointsWhenStraight)
{
    DrawCanvas canvas(60, 60);
    UOffscreen& d = *canvas.device;
    d.setPen(0);
    d.moveTo(UPoint(10, 10));
    d.lineTo(UPoint(10, 20));
    d.moveTo(UPoint(20, 20));
    d.lineTo(UPoint(20, 10)); // drawn upward: the same pixels
    d.moveTo(UPoint(30, 5));
    d.lineTo(UPoint(40, 5));
    EXPECT_EQ(d.getPosition().x, 40);
    for (int x : {10, 20}) {
        EXPECT_EQ(canvas.count(kBlack, URect(x, 0, x + 1, 60)), 11) << x;
        EXPECT_EQ(canvas.pixel(x, 20), kBlack);
        EXPECT_EQ(canvas.pixel(x, 21), kWhite);
    }
    EXPECT_EQ(canvas.count(kBlack, URect(0, 5, 60, 6)), 11);

    // A slanted line leaves out the end with the larger x, whichever way it was drawn.
    d.moveTo(UPoint(50, 40));
    d.lineTo(UPoint(40, 30));
    EXPECT_EQ(canvas.pixel(40, 30), kBlack);
    EXPECT_EQ(canvas.pixel(50, 40), kWhite);
    EXPECT_EQ(canvas.count(kBlack, URect(40, 30, 51, 41)), 10);

    // A 3-pixel pen is not lengthened.
    UPen wide(0);
    wide.width = 3;
    d.setPen(wide);
    d.moveTo(UPoint(5, 40));
    d.lineTo(UPoint(5, 50));
    EXPECT_EQ(canvas.pixel(5, 49), kBlack);
    EXPECT_EQ(canvas.pixel(5, 50), kWhite);
    EXPECT_EQ(canvas.pixel(4, 45), kBlack); // three pixels wide
    EXPECT_EQ(canvas.pixel(6, 45), kBlack);
    canvas.save("device-lines");
}

TEST(UPhysicalDrawDeviceTest, FarAwayEndPointsAreClamped)
{
    DrawCanvas canvas(120, 120);
    UOffscreen& d = *canvas.device;
    d.setClipRect(URect(0, 0, 100, 100));
    d.setPen(0);
    d.moveTo(UPoint(10, -50000));
    d.lineTo(UPoint(10, 50000));
    EXPECT_EQ(canvas.count(kBlack, URect(10, 0, 11, 120)), 100); // the clip keeps it inside
    d.moveTo(UPoint(-2000000000, 30));
    d.lineTo(UPoint(2000000000, 40));
    EXPECT_GT(canvas.count(kBlack, URect(0, 30, 100, 41)), 90);
    EXPECT_EQ(canvas.count(kBlack, URect(100, 0, 120, 120)), 0);
}

TEST(UPhysicalDrawDeviceTest, DottedLinesSetEverySecondPixel)
{
    DrawCanvas canvas(20, 20);
    UOffscreen& d = *canvas.device;
    UPen dotted(0);
    dotted.style = 1;
    dotted.width = 3; // a dotted pen is thin whatever its width
    d.setPen(dotted);
    d.moveTo(UPoint(-3, 2));
    d.lineTo(UPoint(6, 2));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(canvas.pixel(x, 2), (x % 2 == 1 && x <= 5) ? kBlack : kWhite) << x;
    EXPECT_EQ(canvas.pixel(1, 1), kWhite);
    EXPECT_EQ(canvas.pixel(1, 3), kWhite);
    d.moveTo(UPoint(10, 5));
    d.lineTo(UPoint(0, 15));
    for (int x = 0; x <= 10; ++x)
        EXPECT_EQ(canvas.pixel(x, 15 - x), x % 2 == 0 ? kBlack : kWhite) << x;
    canvas.save("device-dotted");
}

TEST(UPhysicalDrawDeviceTest, PenModesCombineWithThePixels)
{
    DrawCanvas canvas(10, 3);
    UOffscreen& d = *canvas.device;
    d.setBrush(UBrush(UColor(0x123456u)));
    d.fillRect(URect(0, 0, 10, 3));
    UPen pen(UColor(0x0F0F0Fu));
    pen.mode = UPen::kModeMerge;
    d.setPen(pen);
    d.moveTo(UPoint(0, 0));
    d.lineTo(UPoint(5, 0));
    pen.mode = UPen::kModeNotXor;
    d.setPen(pen);
    d.moveTo(UPoint(0, 1));
    d.lineTo(UPoint(5, 1));
    EXPECT_EQ(canvas.pixel(2, 0), 0x123456u | 0x0F0F0Fu);
    EXPECT_EQ(canvas.pixel(2, 1), ~(0x123456u ^ 0x0F0F0Fu) & 0xFFFFFF);
    EXPECT_EQ(canvas.pixel(2, 2), 0x123456u);
}

TEST(UPhysicalDrawDeviceTest, RectanglesAndShapes)
{
    DrawCanvas canvas(80, 50);
    UOffscreen& d = *canvas.device;
    d.setPen(0);
    d.frameRect(URect(5, 5, 15, 12));
    EXPECT_EQ(canvas.count(kBlack, URect(0, 0, 80, 50)), 2 * 10 + 2 * 5);
    EXPECT_EQ(canvas.pixel(14, 11), kBlack);
    EXPECT_EQ(canvas.pixel(15, 11), kWhite);
    EXPECT_EQ(canvas.pixel(14, 12), kWhite);

    d.setBrush(12);
    d.fillRect(URect(20, 5, 30, 10));
    EXPECT_EQ(canvas.count(0xFF0000, URect(0, 0, 80, 50)), 50);
    d.eraseRect(URect(20, 5, 25, 10)); // white whatever the brush
    EXPECT_EQ(canvas.count(0xFF0000, URect(0, 0, 80, 50)), 25);
    d.invertRect(URect(25, 5, 30, 6));
    EXPECT_EQ(canvas.pixel(27, 5), 0x00FFFFu);

    d.setBrush(18);
    d.fillEllipse(URect(40, 5, 60, 25));
    EXPECT_EQ(canvas.pixel(50, 15), 0x0000FFu);
    EXPECT_EQ(canvas.pixel(40, 15), 0x0000FFu); // outlined in the brush colour
    EXPECT_EQ(canvas.pixel(41, 6), kWhite);
    EXPECT_EQ(d.getPen().color.getRGB(), 0u); // the pen is given back

    UPolygon triangle;
    triangle.moveTo(UPoint(5, 30));
    triangle.lineTo(UPoint(25, 30));
    triangle.lineTo(UPoint(5, 45));
    d.setBrush(15);
    d.fillPolygon(triangle);
    EXPECT_EQ(canvas.pixel(8, 33), 0x00FF00u);
    d.framePolygon(triangle);
    EXPECT_EQ(canvas.pixel(5, 30), kBlack);
    EXPECT_EQ(canvas.pixel(8, 33), 0x00FF00u); // the frame does not fill

    d.setBrush(21);
    d.fillRoundRect(URect(40, 30, 70, 45), 10);
    EXPECT_EQ(canvas.pixel(55, 37), 0xFF00FFu);
    EXPECT_EQ(canvas.pixel(40, 30), kWhite); // the corner is round

    int32_t segments[] = {60, 0, 70, 0, 75, 0, 75, 4};
    d.drawLines(segments, 8);
    EXPECT_EQ(canvas.pixel(69, 0), kBlack);
    EXPECT_EQ(canvas.pixel(70, 0), kWhite);
    EXPECT_EQ(canvas.pixel(75, 3), kBlack);
    canvas.save("device-shapes");
}

TEST(UPhysicalDrawDeviceTest, ClipAndStateCache)
{
    DrawCanvas canvas(30, 30);
    UOffscreen& d = *canvas.device;
    d.setClipRect(URect(10, 10, 5, 20));
    URect clip;
    d.getClipRect(clip);
    EXPECT_TRUE(clip.isEqual(URect(5, 10, 5, 20)));
    d.setBrush(0);
    d.fillRect(URect(0, 0, 30, 30)); // empty clip: nothing
    EXPECT_EQ(canvas.count(kBlack, URect(0, 0, 30, 30)), 0);

    d.setClipRect(URect(0, 0, 10, 30));
    const int32_t before = d.getSelectionCount();
    d.fillRect(URect(0, 0, 30, 5));
    d.fillRect(URect(0, 10, 30, 15));
    EXPECT_EQ(d.getSelectionCount(), before); // the black brush was made for the first fill already
    EXPECT_EQ(canvas.count(kBlack, URect(0, 0, 30, 30)), 100);
    d.setBrush(1);
    d.fillRect(URect(0, 0, 1, 1));
    EXPECT_EQ(d.getSelectionCount(), before + 1);

    d.setPen(UPen(4));
    d.setPen(0);
    EXPECT_EQ(d.getPen().width, 1);
    d.resetState();
    EXPECT_EQ(d.getBrush().pattern, 0);
    d.getClipRect(clip);
    EXPECT_TRUE(clip.isEqual(URect(-30000, -30000, 30000, 30000)));
}

TEST(UPhysicalDrawDeviceTest, PatternBrushTilesFromTheOrigin)
{
    FRef<UBitmap> tile = FRef<UBitmap>::adopt(new UBitmap(UPoint(2, 2)));
    tile->getHandle()->fillRect({0, 0, 2, 2}, 0x000000);
    tile->getHandle()->setPixel(1, 1, 0xFF0000);
    DrawCanvas canvas(10, 10);
    UOffscreen& d = *canvas.device;
    d.setBrush(UBrush(tile.get()));
    d.fillRect(URect(1, 1, 6, 6));
    EXPECT_EQ(canvas.pixel(1, 1), 0u);
    EXPECT_EQ(canvas.pixel(2, 2), 0xFF0000u);
    EXPECT_EQ(canvas.pixel(4, 4), 0xFF0000u);
    EXPECT_EQ(canvas.pixel(6, 6), kWhite); // trimmed to the rectangle
    EXPECT_EQ(canvas.pixel(0, 0), kWhite);

    // A huge rectangle: tiles stay aligned to its corner and only the visible ones are laid.
    d.fillRect(URect(-2000000001, -2000000001, 2000000000, 2000000000));
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(canvas.pixel(1, 1), 0u);
    EXPECT_EQ(canvas.pixel(9, 9), 0u);
}

TEST(UPhysicalDrawDeviceTest, TextPlacementInABox)
{
    DrawCanvas canvas(200, 60);
    UOffscreen& d = *canvas.device;
    d.setFont(UFont(1, 20, 0, 0, 1.0f));
    UFontInfo info;
    d.getFontInfo(info);
    EXPECT_GT(info.ascent, 0);
    EXPECT_EQ(info.height, info.ascent + info.descent);
    URect bounds;
    d.getTextBounds("HHH", bounds);
    EXPECT_EQ(bounds.right, d.getTextWidth("HHH"));
    EXPECT_EQ(bounds.bottom, info.height);
    EXPECT_EQ(UOffscreen::getTextWidthForFont(UFont(1, 20, 0, 0, 1.0f), "HHH"), bounds.right);

    const URect box(10, 5, 190, 50);
    d.drawText("HHH", box, 0x22, 4); // right, bottom
    canvas.save("device-text");
    // Ink ends near box.right - inset - 1 and sits on box.bottom.
    int rightmost = -1, lowest = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.pixel(x, y) != kWhite) {
                rightmost = std::max(rightmost, x);
                lowest = std::max(lowest, y);
            }
    EXPECT_LE(rightmost, 190 - 4 - 1);
    EXPECT_GE(rightmost, 190 - 4 - 1 - 4);
    EXPECT_EQ(lowest, 49);

    // Opaque text is drawn on the brush colour.
    d.setBrush(14);
    UFont opaque(1, 12, 0, 1, 1.0f);
    d.setFont(opaque);
    d.drawText("x", UPoint(20, 20));
    EXPECT_GT(canvas.count(UColor(14).getRGB(), URect(0, 0, 200, 30)), 0);
    // A start far off the surface draws nothing.
    d.drawText("x", UPoint(-40000, 20));
}

} // namespace
