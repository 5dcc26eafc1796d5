// Device-independent bitmaps: alpha on 32-bit pixels (premultiplying, a constant alpha, a key colour
// turned into alpha), direct fills, blended drawing and nearest-neighbour rotation, all on the rows.
#include <cmath>
#include <cstdint>

#include "frame/gui/core/ubitmap.h"
#include "platform/draw/drawsurface.h"

UDIBitmap::UDIBitmap() : alpha_(-1)
{
    width_ = height_ = 1;
}

int32_t UDIBitmap::rowBytesOf(int32_t width, int32_t bitsPerPixel)
{
    int64_t bytes;
    if (bitsPerPixel == 1)
        bytes = (int64_t(width) + 7) / 8;
    else if (bitsPerPixel == 4)
        bytes = (int64_t(width) + 1) / 2;
    else
        bytes = int64_t(bitsPerPixel / 8) * width;
    return static_cast<int32_t>((bytes + 3) & ~int64_t(3));
}

// A bitmap whose pixels are made on demand always gets 32 bits.
bool UDIBitmap::createHandle()
{
    if (!bits_.empty())
        return true;
    if (!width_ || !height_)
        return false;
    bitsPerPixel_ = 32;
    bits_.assign(static_cast<size_t>(getRowBytes()) * height_, 0);
    bitsOut_ = true;
    return true;
}

bool UDIBitmap::setSize(const UPoint& size)
{
    UDIBitmap resized(size, bitsPerPixel_);
    if (!getHandle() || resized.bits_.empty())
        return false;
    resized.copyFromBitmap(this, getBounds(), resized.getBounds(), kCopyMode);
    resized.getBits();
    bits_.swap(resized.bits_);
    width_ = resized.width_;
    height_ = resized.height_;
    surface_.reset();
    bitsOut_ = true;
    surfaceOut_ = false;
    return true;
}

bool UDIBitmap::createPixels(const UPoint& size, int32_t bitsPerPixel, int64_t maxBytes)
{
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || size.x <= 0 || size.y <= 0)
        return false;
    const int64_t rowBytes = (int64_t(size.x) * (bitsPerPixel / 8) + 3) & ~int64_t(3);
    if (rowBytes > INT32_MAX || rowBytes * size.y > maxBytes)
        return false;
    bits_.assign(static_cast<size_t>(rowBytes * size.y), 0);
    width_ = size.x;
    height_ = size.y;
    bitsPerPixel_ = bitsPerPixel;
    surface_.reset();
    bitsOut_ = true;
    surfaceOut_ = false;
    return true;
}

namespace {

// Calls f on every 32-bit pixel (bytes blue, green, red, alpha) of the rows.
template <class F>
void eachPixel32(uint8_t* bits, int32_t width, int32_t height, int32_t rowBytes, F f)
{
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = bits + static_cast<size_t>(y) * rowBytes;
        for (int32_t x = 0; x < width; ++x, p += 4)
            f(p);
    }
}

} // namespace

void UDIBitmap::premultiplyAlpha()
{
    uint8_t* bits = bitsPerPixel_ == 32 ? getBits() : nullptr;
    if (!bits)
        return;
    eachPixel32(bits, width_, height_, getRowBytes(), [](uint8_t* p) {
        const uint32_t a = p[3];
        if (a == 0)
            p[0] = p[1] = p[2] = 0;
        else if (a != 255)
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>((p[c] * a + 127) / 255); // rounded, so saves do not darken
    });
}

void UDIBitmap::unpremultiplyAlpha()
{
    uint8_t* bits = bitsPerPixel_ == 32 ? getBits() : nullptr;
    if (!bits)
        return;
    eachPixel32(bits, width_, height_, getRowBytes(), [](uint8_t* p) {
        const uint32_t a = p[3];
        if (a != 0)
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::min<uint32_t>(255, p[c] * 256u / a));
    });
}

void UDIBitmap::setAlpha(uint8_t alpha)
{
    uint8_t* bits = bitsPerPixel_ == 32 ? getBits() : nullptr;
    if (bits)
        eachPixel32(bits, width_, height_, getRowBytes(), [alpha](uint8_t* p) { p[3] = alpha; });
}

void UDIBitmap::setTransparentColor(int32_t rgb)
{
    UBitmap::setTransparentColor(rgb);
    uint8_t* bits = bitsPerPixel_ == 32 && rgb >= 0 ? getBits() : nullptr;
    if (!bits)
        return;
    const uint8_t r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8), b = static_cast<uint8_t>(rgb);
    eachPixel32(bits, width_, height_, getRowBytes(),
                [r, g, b](uint8_t* p) { p[3] = (p[0] == b && p[1] == g && p[2] == r) ? 0 : 255; });
    premultiplyAlpha();
}

void UDIBitmap::clearTransparentColor()
{
    UBitmap::clearTransparentColor();
    setAlpha(255);
}

void UDIBitmap::fill(const UColor& color)
{
    uint8_t* bits = getBits();
    if (!bits)
        return;
    const int32_t bytes = bitsPerPixel_ / 8;
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* p = bits + static_cast<size_t>(y) * getRowBytes();
        for (int32_t x = 0; x < width_; ++x, p += bytes) {
            p[0] = color.getBlue8();
            p[1] = color.getGreen8();
            p[2] = color.getRed8();
            if (bytes == 4)
                p[3] = 255;
        }
    }
}

// The key colour of a 32-bit bitmap already lives in its alpha, so drawing never keys it out again.
bool UDIBitmap::draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode)
{
    if (alpha_ >= 0 && alpha_ <= 255)
        return drawBlended(device, source, dest, static_cast<uint8_t>(alpha_), kBlendMode);
    // On 32-bit pixels the key colour has become their transparency and is gone from them: copied
    // plainly they would show black there.
    if (bitsPerPixel_ == 32 && UBitmap::hasTransparentColor())
        return drawBlended(device, source, dest, 255, kBlendMode);
    return UBitmap::draw(device, source, dest, mode);
}

void UDIBitmap::rotate(UDIBitmap* target, UDIBitmap* source, float angle)
{
    if (!target || !source || target->getDepth() != source->getDepth())
        return;
    const int32_t bytes = target->getDepth() / 8;
    uint8_t* to = target->getBits();
    const uint8_t* from = source->getBits();
    if (!to || !from || (bytes != 1 && bytes != 3 && bytes != 4))
        return;
    const float c = std::cos(angle), s = std::sin(angle);
    const int32_t tw = target->width_, th = target->height_, sw = source->width_, sh = source->height_;
    const int32_t tcx = tw / 2, tcy = th / 2, scx = sw / 2, scy = sh / 2;
    const int32_t toRow = target->getRowBytes(), fromRow = source->getRowBytes();
    for (int32_t y = 0; y < th; ++y) {
        const float dy = static_cast<float>(y - tcy);
        // What does not change along the row, so that each pixel costs one multiply-add per axis.
        const float rowX = scx + dy * s + 0.5f;
        const float rowY = scy + dy * c + 0.5f;
        uint8_t* out = to + static_cast<size_t>(th - 1 - y) * toRow;
        for (int32_t x = 0; x < tw; ++x) {
            const float dx = static_cast<float>(x - tcx);
            const float fx = rowX + dx * c;
            const float fy = rowY - dx * s;
            // Truncation toward zero; values far outside the picture are out of range either way.
            if (!(fx > -1.0f && fx < float(sw) + 1.0f && fy > -1.0f && fy < float(sh) + 1.0f))
                continue;
            const int32_t sx = static_cast<int32_t>(fx), sy = static_cast<int32_t>(fy);
            if (sx < 0 || sx >= sw || sy < 0 || sy >= sh)
                continue;
            const uint8_t* in = from + static_cast<size_t>(sh - 1 - sy) * fromRow + static_cast<size_t>(sx) * bytes;
            std::copy(in, in + bytes, out + static_cast<size_t>(x) * bytes);
        }
    }
}
