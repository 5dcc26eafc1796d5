// Off-screen buffers: view buffers over the shared buffer (nesting, size limits, copying out) and
// the software blend of bitmaps, checked pixel by pixel.
#include <gtest/gtest.h>

#include "drawtestsupport.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

namespace {

// A 1 x 1 device-independent bitmap holding one pixel (blue, green, red, alpha).
UDIBitmap* onePixel(int bits, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255)
{
    auto* dib = new UDIBitmap(UPoint(1, 1), bits);
    uint8_t* p = dib->getBits();
    p[0] = b;
    p[1] = g;
    p[2] = r;
    if (bits == 32)
        p[3] = a;
    return dib;
}

class UOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UOffscreen::createSharedBuffer(200, 100)); }
    void TearDown() override
    {
        UOffscreen::deleteSharedBuffer();
        UOffscreen::releaseBlendBitmaps();
    }
};

TEST_F(UOffscreenTest, ViewBufferCopiesExactlyItsArea)
{
    FRef<UOffscreen> buffer = FRef<UOffscreen>::adopt(new UOffscreen(nullptr, URect(100, 50, 120, 60)));
    EXPECT_EQ(UOffscreen::getLiveViewBuffers(), 1);
    ASSERT_TRUE(buffer->initialize());
    buffer->setBrush(12);
    buffer->fillRect(URect(0, 0, 200, 100)); // the whole shared buffer turns red
    DrawCanvas screen(200, 100);
    ASSERT_TRUE(buffer->blitTo(screen.device, nullptr, 0));
    EXPECT_EQ(screen.count(0xFF0000, URect(0, 0, 200, 100)), 20 * 10);
    EXPECT_EQ(screen.pixel(100, 50), 0xFF0000u);
    EXPECT_EQ(screen.pixel(120, 50), 0xFFFFFFu);

    // With an area only its part is copied; mode 2 combines by inverted exclusive or.
    DrawCanvas second(200, 100);
    const URect area(110, 50, 200, 100);
    ASSERT_TRUE(buffer->blitTo(second.device, &area, 2));
    EXPECT_EQ(second.count(0xFF0000, URect(0, 0, 200, 100)), 10 * 10); // ~(red ^ white) = red
    EXPECT_FALSE(buffer->blitTo(nullptr, nullptr, 0));
    second.save("offscreen-blit");
}

TEST_F(UOffscreenTest, NestedAndOversizedBuffersAreRefused)
{
    FRef<UOffscreen> outer = FRef<UOffscreen>::adopt(new UOffscreen(nullptr, URect(0, 0, 50, 50)));
    ASSERT_TRUE(outer->initialize());
    {
        FRef<UOffscreen> inner = FRef<UOffscreen>::adopt(new UOffscreen(nullptr, URect(0, 0, 10, 10)));
        EXPECT_FALSE(inner->initialize());
    }
    EXPECT_EQ(UOffscreen::getLiveViewBuffers(), 1);
    outer.reset();
    FRef<UOffscreen> wide = FRef<UOffscreen>::adopt(new UOffscreen(nullptr, URect(150, 0, 201, 10)));
    EXPECT_FALSE(wide->initialize());
    wide.reset();
    UOffscreen::deleteSharedBuffer();
    FRef<UOffscreen> none = FRef<UOffscreen>::adopt(new UOffscreen(nullptr, URect(0, 0, 10, 10)));
    EXPECT_FALSE(none->initialize());
}

TEST_F(UOffscreenTest, SoftwareBlendFollowsTheChannelRules)
{
    struct Case {
        const char* what;
        int bits;
        uint8_t source, sourceAlpha, alpha, dest, expected;
    };
    const Case cases[] = {
        {"24-bit, alpha 128", 24, 200, 255, 128, 100, 149},
        {"24-bit, alpha 255", 24, 200, 255, 255, 100, 200},
        {"32-bit transparent at 255", 32, 0, 0, 255, 200, 199},
        {"32-bit premultiplied at 255", 32, 100, 128, 255, 200, 100 + ((127 * 200) >> 8)},
        {"32-bit at 128", 32, 100, 128, 128, 200, (100 * 128 + 200 * ((65025 - 128 * 128) >> 8)) >> 8},
        // Not premultiplied: the sum would pass 255; it is held at 255 instead of wrapping.
        {"32-bit overflowing at 255", 32, 250, 10, 255, 200, 255},
    };
    for (const Case& c : cases) {
        DrawCanvas canvas(4, 4);
        canvas.device->setBrush(UBrush(UColor(c.dest * 0x010101u)));
        canvas.device->fillRect(URect(0, 0, 4, 4));
        FRef<UDIBitmap> dib = FRef<UDIBitmap>::adopt(onePixel(c.bits, c.source, c.source, c.source, c.sourceAlpha));
        ASSERT_TRUE(UOffscreen::alphaBlendBitmap(canvas.device, URect(1, 1, 2, 2), dib.get(), URect(0, 0, 1, 1),
                                                 c.alpha, 0))
            << c.what;
        EXPECT_EQ(canvas.pixel(1, 1) & 0xFF, c.expected) << c.what;
        EXPECT_EQ(canvas.pixel(2, 2) & 0xFF, c.dest) << c.what;
    }
}

TEST_F(UOffscreenTest, BlendThroughTheDevice)
{
    DrawCanvas canvas(40, 20);
    canvas.device->setBrush(UBrush(UColor(0xC8C8C8u)));
    canvas.device->fillRect(URect(0, 0, 40, 20));
    FRef<UDIBitmap> black = FRef<UDIBitmap>::adopt(onePixel(24, 0, 0, 0));
    canvas.device->drawBitmapBlended(black.get(), URect(0, 0, 1, 1), URect(0, 0, 20, 20), 0, 0);
    EXPECT_EQ(canvas.pixel(5, 5), 0xC8C8C8u); // alpha 0 changes nothing
    canvas.device->drawBitmapBlended(black.get(), URect(0, 0, 1, 1), URect(0, 0, 20, 20), 128, 0);
    EXPECT_EQ(canvas.pixel(5, 5), 0x646464u);
    // A scaled source goes through the 32-bit scratch bitmap of the software blend (opaque there).
    EXPECT_TRUE(UOffscreen::alphaBlendBitmap(canvas.device, URect(20, 0, 40, 20), black.get(), URect(0, 0, 1, 1),
                                             128, 0));
    EXPECT_EQ(canvas.pixel(30, 10), ((0xC8 * ((65025 - 255 * 128) >> 8)) >> 8) * 0x010101u);
    canvas.save("offscreen-blend");
}

TEST_F(UOffscreenTest, DrawingIntoADeviceIndependentBitmapReachesItsBits)
{
    FRef<UDIBitmap> dib = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(3, 2), 24));
    EXPECT_EQ(dib->getRowBytes(), 12);
    dib->getBits()[0] = 0x11; // bottom row, first pixel, blue
    {
        FRef<UOffscreen> device = FRef<UOffscreen>::adopt(new UOffscreen(dib.get()));
        EXPECT_EQ(device->getDC()->getPixel(0, 1), 0x000011u);
        device->setBrush(12);
        device->fillRect(URect(0, 0, 1, 1));
    }
    const uint8_t* bits = dib->getBits();
    const uint8_t* top = bits + dib->getRowBytes(); // rows are stored bottom-up
    EXPECT_EQ(top[2], 0xFF);
    EXPECT_EQ(top[0], 0x00);
    EXPECT_EQ(bits[0], 0x11);
    UDIBitmap copy(*dib);
    EXPECT_EQ(copy.getBits()[dib->getRowBytes() + 2], 0xFF);
    EXPECT_EQ(copy.getHandle()->getPixel(0, 0), 0xFF0000u);
}

TEST_F(UOffscreenTest, ScrollingAViewBufferReportsTheUncoveredPart)
{
    static URect reported;
    UPhysicalDrawDevice::setScrollHandler([](UPhysicalDrawDevice&, const URect& uncovered) { reported = uncovered; });
    FRef<UView> view = FRef<UView>::adopt(new UView(URect(0, 0, 50, 50), "Scrolled"));
    FRef<UOffscreen> buffer = FRef<UOffscreen>::adopt(new UOffscreen(view.get(), URect(0, 0, 50, 50)));
    ASSERT_TRUE(buffer->initialize());
    buffer->setBrush(1);
    buffer->fillRect(URect(0, 0, 50, 50));
    buffer->getDC()->setPixel(10, 10, 0xFF0000);
    buffer->scrollRect(URect(0, 0, 50, 50), UPoint(5, 0));
    EXPECT_EQ(buffer->getDC()->getPixel(15, 10), 0xFF0000u);
    EXPECT_TRUE(reported.isEqual(URect(0, 0, 5, 50)));
    UPhysicalDrawDevice::setScrollHandler(nullptr);
}

} // namespace
