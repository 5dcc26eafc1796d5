// UBitmap, a shared picture of device pixels, and UDIBitmap, a device-independent bitmap whose rows
// (bottom-up, 24 or 32 bits per pixel) are reachable directly: what brushes, off-screen devices and
// blending need of bitmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/core/urect.h"

namespace platform {
class DrawSurface;
}
class UPhysicalDrawDevice;

// Reference counted: created with one reference, shared by brushes, devices and views that retain it.
// Main thread.
class UBitmap : public FShared {
    OX_CLASS(UBitmap, FShared)
public:
    UBitmap() = default;
    explicit UBitmap(const UPoint& size);
    UBitmap(const UBitmap& other);
    UBitmap& operator=(const UBitmap&) = delete;
    ~UBitmap() override;

    // The pixel surface, made on first use; null for a bitmap without size.
    virtual platform::DrawSurface* getHandle();
    URect getBounds() const { return URect(width_, height_); }
    int32_t getWidth() const { return width_; }
    int32_t getHeight() const { return height_; }
    virtual int32_t getDepth() const { return 32; }
    virtual int32_t getRowBytes() const;

    // Pixels of a device rectangle into a rectangle of this bitmap (scaled when the sizes differ).
    virtual bool copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                                int32_t mode);
    virtual bool copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t mode);
    // Draws the source part into the destination rectangle of the device, leaving out pixels of the
    // transparent colour when one is set.
    virtual bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode);
    bool drawBlended(UPhysicalDrawDevice* device, const URect& source, const URect& dest, uint8_t alpha,
                     int16_t mode);

    void setTransparentColor(int32_t rgb) { transparent_ = rgb; }
    int32_t getTransparentColor() const { return transparent_; }

protected:
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t transparent_ = -1; // 0xRRGGBB, or -1 for none
    std::unique_ptr<platform::DrawSurface> surface_;
};

// Reference counted like every bitmap. The bits are held here, rows bottom-up; the surface that
// devices draw on is a second copy. Whichever of the two was handed out last is the true picture:
// asking for the other brings it up to date first.
class UDIBitmap : public UBitmap {
    OX_CLASS(UDIBitmap, UBitmap)
public:
    UDIBitmap() = default;
    UDIBitmap(const UPoint& size, int32_t bitsPerPixel);
    UDIBitmap(const UDIBitmap& other);

    int32_t getDepth() const override { return bitsPerPixel_; }
    int32_t getRowBytes() const override;
    uint8_t* getBits();
    platform::DrawSurface* getHandle() override;
    bool copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                        int32_t mode) override;
    bool copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t mode) override;

private:
    int32_t bitsPerPixel_ = 32;
    std::vector<uint8_t> bits_;
    bool bitsOut_ = true;     // the bits may have been changed through getBits
    bool surfaceOut_ = false; // the surface may have been drawn on
};
