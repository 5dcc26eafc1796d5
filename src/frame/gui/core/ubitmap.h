// UBitmap, a shared picture of device pixels drawn opaque, keyed by a transparent colour or blended,
// and UDIBitmap, a device-independent bitmap whose rows (bottom-up, 24 or 32 bits per pixel) are
// reachable directly, with alpha handling and rotation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/core/urect.h"
#include "frame/values/ucolor.h"

namespace platform {
class DrawSurface;
}
class UPhysicalDrawDevice;

// Reference counted: created with one reference, shared by brushes, devices and views that retain it.
// Main thread.
class UBitmap : public FShared {
    OX_CLASS(UBitmap, FShared)
public:
    // Transfer modes of drawing: 3 keys out the transparent colour, 4 copies, 5 goes with blending.
    static constexpr int16_t kTransparentMode = 3;
    static constexpr int16_t kCopyMode = 4;
    static constexpr int16_t kBlendMode = 5;

    UBitmap() = default;
    explicit UBitmap(const UPoint& size);
    UBitmap(const UBitmap& other);
    UBitmap& operator=(const UBitmap&) = delete;
    ~UBitmap() override;

    // Whether there is a picture behind this bitmap (bitmaps standing for another may have none).
    virtual bool isAvailable() const { return true; }
    // The pixel surface, made on first use; null for a bitmap without size.
    virtual platform::DrawSurface* getHandle();
    virtual URect getBounds() const { return URect(width_, height_); }
    virtual int32_t getWidth() const { return width_; }
    virtual int32_t getHeight() const { return height_; }
    virtual int32_t getDepth() const { return 32; }
    virtual int32_t getRowBytes() const;

    // The key colour (0xRRGGBB), or -1 for none: pixels of that colour are left out when drawn.
    virtual void setTransparentColor(int32_t rgb) { transparent_ = rgb < 0 ? -1 : (rgb & 0xFFFFFF); }
    void setTransparentColor(const UColor& color) { setTransparentColor(static_cast<int32_t>(color.getRGB())); }
    virtual void clearTransparentColor() { transparent_ = -1; }
    virtual bool hasTransparentColor() const { return transparent_ >= 0; }
    virtual int32_t getTransparentColor() const { return transparent_; }

    // Makes the pixel surface when there is none; answers whether one exists now.
    virtual bool createHandle();
    // Pixels of a device rectangle into a rectangle of this bitmap (scaled when the sizes differ).
    virtual bool copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                                int32_t mode);
    virtual bool copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t mode);
    virtual void fill(const UColor& color);
    // A new bitmap (one reference for the caller) holding a copy of that part; null when the part is
    // empty or there are no pixels.
    virtual UBitmap* createSubBitmap(const URect& part);
    // Draws the source part into the destination rectangle of the device, stretched when the sizes
    // differ, leaving out pixels of the transparent colour when one is set or the mode asks for it.
    // Without pixels it outlines the destination in black.
    virtual bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode);
    // Stretches the picture to the new size.
    virtual bool setSize(const UPoint& size);
    bool drawBlended(UPhysicalDrawDevice* device, const URect& source, const URect& dest, uint8_t alpha,
                     int16_t mode);

    // The key colour of mode 3 for bitmaps without their own: the default scheme's, set by whoever
    // makes that scheme (standard colour 1 until then).
    static void setSchemeTransparentColor(const UColor& color);
    static int32_t getSchemeTransparentColor();

protected:
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t transparent_ = -1; // 0xRRGGBB, or -1 for none
    std::unique_ptr<platform::DrawSurface> surface_;
};

// Reference counted like every bitmap. The bits are held here, rows bottom-up, 32-bit pixels blue,
// green, red, alpha premultiplied; the surface that devices draw on is a second copy. Whichever of
// the two was handed out last is the true picture: asking for the other brings it up to date first.
class UDIBitmap : public UBitmap {
    OX_CLASS(UDIBitmap, UBitmap)
public:
    // 1 x 1 without pixels, drawn plainly.
    UDIBitmap();
    // 24 or 32 bits (anything else gives 32), cleared to transparent black, drawn blended.
    UDIBitmap(const UPoint& size, int32_t bitsPerPixel);
    UDIBitmap(const UDIBitmap& other);

    int32_t getDepth() const override { return bitsPerPixel_; }
    int32_t getRowBytes() const override;
    // Row length of a picture of that width and depth, rounded up to whole 32-bit words.
    static int32_t rowBytesOf(int32_t width, int32_t bitsPerPixel);
    uint8_t* getBits();
    platform::DrawSurface* getHandle() override;
    bool createHandle() override;
    bool copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                        int32_t mode) override;
    bool copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t mode) override;
    bool setSize(const UPoint& size) override;
    // Replaces the picture by cleared pixels of that size at 24 or 32 bits (other depths are refused,
    // as are sizes that are not positive or pixel stores above maxBytes); false leaves it as it was.
    bool createPixels(const UPoint& size, int32_t bitsPerPixel, int64_t maxBytes);

    // The constant opacity of drawing: 0 to 255 blend (per pixel too at 32 bits), anything else draws
    // plainly.
    int16_t getDrawAlpha() const { return alpha_; }
    void setDrawAlpha(int16_t alpha) { alpha_ = alpha; }

    // Alpha on 32-bit pixels; other depths are left alone.
    void premultiplyAlpha();
    void unpremultiplyAlpha();
    void setAlpha(uint8_t alpha);
    // At 32 bits the pixels of the colour become transparent and all others opaque.
    void setTransparentColor(int32_t rgb) override;
    using UBitmap::setTransparentColor;
    void clearTransparentColor() override;
    bool hasTransparentColor() const override { return UBitmap::hasTransparentColor() || bitsPerPixel_ == 32; }
    void fill(const UColor& color) override;
    bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode) override;

    // Nearest-neighbour rotation of the source into the target about both centres; target pixels that
    // no source pixel reaches are left as they are. Both must have the same depth.
    static void rotate(UDIBitmap* target, UDIBitmap* source, float angle);

private:
    int32_t bitsPerPixel_ = 32;
    int16_t alpha_ = 255;
    std::vector<uint8_t> bits_;
    bool bitsOut_ = true;     // the bits may have been changed through getBits
    bool surfaceOut_ = false; // the surface may have been drawn on
};
