// Bitmaps over platform surfaces and device-independent bitmaps with directly reachable rows:
// copying from devices and bitmaps, drawing with a transparent colour, and blending.
#include "frame/gui/core/ubitmap.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uphysicaldrawdevice.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UBitmap, 0)
OX_REGISTER_CLASS(UDIBitmap, 0)

namespace {

platform::PixelRect toPixels(const URect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Sizes beyond what a surface can hold give an empty bitmap.
int32_t validSize(int32_t v) { return v > 0 && v <= 32767 ? v : 0; }

} // namespace

UBitmap::UBitmap(const UPoint& size) : width_(validSize(size.x)), height_(validSize(size.y))
{
    if (!width_ || !height_)
        width_ = height_ = 0;
}

UBitmap::UBitmap(const UBitmap& other)
    : FShared(other), width_(other.width_), height_(other.height_), transparent_(other.transparent_)
{
    if (other.surface_ && getHandle())
        surface_->bitBlt(toPixels(getBounds()), *other.surface_, 0, 0, platform::BlitRop::SrcCopy);
}

UBitmap::~UBitmap() = default;

platform::DrawSurface* UBitmap::getHandle()
{
    if (!surface_ && width_ > 0 && height_ > 0) {
        surface_ = std::make_unique<platform::DrawSurface>(width_, height_);
        if (!surface_->isValid())
            surface_.reset();
    }
    return surface_.get();
}

int32_t UBitmap::getRowBytes() const { return ((getDepth() / 8) * width_ + 3) & ~3; }

// Mode 4 (the only one drawing code passes) copies plainly; other modes copy the same way.
bool UBitmap::copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect, int32_t)
{
    platform::DrawSurface* target = getHandle();
    platform::DrawSurface* source = device ? device->getDC() : nullptr;
    if (!target || !source)
        return false;
    target->resetClip();
    if (deviceRect.getWidth() == bitmapRect.getWidth() && deviceRect.getHeight() == bitmapRect.getHeight())
        target->bitBlt(toPixels(bitmapRect), *source, deviceRect.left, deviceRect.top, platform::BlitRop::SrcCopy);
    else
        target->stretchBlt(toPixels(bitmapRect), *source, toPixels(deviceRect));
    return true;
}

bool UBitmap::copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t)
{
    platform::DrawSurface* target = getHandle();
    platform::DrawSurface* from = source ? source->getHandle() : nullptr;
    if (!target || !from)
        return false;
    target->resetClip();
    target->stretchBlt(toPixels(destRect), *from, toPixels(sourceRect));
    return true;
}

bool UBitmap::draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t)
{
    platform::DrawSurface* from = getHandle();
    platform::DrawSurface* target = device ? device->getDC() : nullptr;
    if (!from || !target)
        return false;
    if (transparent_ >= 0)
        target->transparentBlt(toPixels(dest), *from, toPixels(source), static_cast<uint32_t>(transparent_));
    else if (source.getWidth() == dest.getWidth() && source.getHeight() == dest.getHeight())
        target->bitBlt(toPixels(dest), *from, source.left, source.top, platform::BlitRop::SrcCopy);
    else
        target->stretchBlt(toPixels(dest), *from, toPixels(source));
    return true;
}

bool UBitmap::drawBlended(UPhysicalDrawDevice* device, const URect& source, const URect& dest, uint8_t alpha,
                          int16_t mode)
{
    if (alpha == 0)
        return true;
    platform::DrawSurface* from = getHandle();
    platform::DrawSurface* target = device ? device->getDC() : nullptr;
    if (!from || !target)
        return false;
    if (!platform::DrawSurface::hasAlphaBlend())
        return UOffscreen::alphaBlendBitmap(device, dest, this, source, alpha, mode);
    device->updateClip(0);
    target->alphaBlend(toPixels(dest), *from, toPixels(source), alpha, getDepth() == 32);
    return true;
}

// ---- device-independent bitmaps

UDIBitmap::UDIBitmap(const UPoint& size, int32_t bitsPerPixel) : UBitmap(size)
{
    bitsPerPixel_ = bitsPerPixel == 24 ? 24 : 32;
    bits_.assign(static_cast<size_t>(getRowBytes()) * height_, 0);
}

UDIBitmap::UDIBitmap(const UDIBitmap& other) : UBitmap(other), bitsPerPixel_(other.bitsPerPixel_)
{
    // The other's latest picture, as bits; this copy's surface is made from them when first asked.
    bits_ = const_cast<UDIBitmap&>(other).getBits() ? other.bits_ : std::vector<uint8_t>();
    surface_.reset();
}

int32_t UDIBitmap::getRowBytes() const { return ((bitsPerPixel_ / 8) * width_ + 3) & ~3; }

uint8_t* UDIBitmap::getBits()
{
    if (bits_.empty())
        return nullptr;
    if (surfaceOut_ && surface_)
        surface_->getBits(toPixels(getBounds()), bits_.data(), width_, height_, getRowBytes(), bitsPerPixel_, true, 0, 0);
    surfaceOut_ = false;
    bitsOut_ = true;
    return bits_.data();
}

platform::DrawSurface* UDIBitmap::getHandle()
{
    if (!width_ || !height_)
        return nullptr;
    if (!surface_) {
        surface_ = std::make_unique<platform::DrawSurface>(width_, height_, bitsPerPixel_ == 32);
        if (!surface_->isValid()) {
            surface_.reset();
            return nullptr;
        }
        bitsOut_ = true;
    }
    if (bitsOut_) {
        const platform::PixelRect saved = surface_->getClip();
        surface_->resetClip();
        surface_->putBits(toPixels(getBounds()), bits_.data(), width_, height_, getRowBytes(), bitsPerPixel_, true, 0, 0);
        surface_->setClip(saved);
    }
    bitsOut_ = false;
    surfaceOut_ = true;
    return surface_.get();
}

bool UDIBitmap::copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                               int32_t mode)
{
    platform::DrawSurface* source = device ? device->getDC() : nullptr;
    if (!source || !getBits())
        return false;
    if (deviceRect.getWidth() != bitmapRect.getWidth() || deviceRect.getHeight() != bitmapRect.getHeight())
        return UBitmap::copyFromDevice(device, deviceRect, bitmapRect, mode); // through the surface
    source->getBits(toPixels(deviceRect), bits_.data(), width_, height_, getRowBytes(), bitsPerPixel_, true,
                    bitmapRect.left, bitmapRect.top);
    return true;
}

bool UDIBitmap::copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t mode)
{
    return !bits_.empty() && UBitmap::copyFromBitmap(source, sourceRect, destRect, mode);
}
