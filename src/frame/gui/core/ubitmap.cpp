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
    if (!surface_)
        createHandle();
    return surface_.get();
}

bool UBitmap::createHandle()
{
    if (!surface_ && width_ > 0 && height_ > 0) {
        surface_ = std::make_unique<platform::DrawSurface>(width_, height_);
        if (!surface_->isValid())
            surface_.reset();
    }
    return surface_ != nullptr;
}

namespace {
int32_t schemeKey = -1; // -1: standard colour 1
} // namespace

void UBitmap::setSchemeTransparentColor(const UColor& color) { schemeKey = static_cast<int32_t>(color.getRGB()); }

int32_t UBitmap::getSchemeTransparentColor()
{
    return schemeKey >= 0 ? schemeKey : static_cast<int32_t>(UColor(1).getRGB());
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

bool UBitmap::draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode)
{
    platform::DrawSurface* target = device ? device->getDC() : nullptr;
    if (!target)
        return false;
    platform::DrawSurface* from = getHandle();
    if (!from) {
        device->setPen(0);
        device->frameRect(dest);
        return true;
    }
    const int32_t key = hasTransparentColor() ? getTransparentColor()
                                              : (mode == kTransparentMode ? getSchemeTransparentColor() : -1);
    if (key >= 0)
        target->transparentBlt(toPixels(dest), *from, toPixels(source), static_cast<uint32_t>(key));
    else if (source.getWidth() == dest.getWidth() && source.getHeight() == dest.getHeight())
        target->bitBlt(toPixels(dest), *from, source.left, source.top, platform::BlitRop::SrcCopy);
    else
        target->stretchBlt(toPixels(dest), *from, toPixels(source));
    return true;
}

void UBitmap::fill(const UColor& color)
{
    platform::DrawSurface* surface = getHandle();
    if (!surface)
        return;
    const platform::PixelRect saved = surface->getClip();
    surface->resetClip();
    const URect bounds = getBounds();
    surface->fillRect(toPixels(bounds), color.getRGB());
    surface->setClip(saved);
}

UBitmap* UBitmap::createSubBitmap(const URect& part)
{
    if (part.isEmpty() || !getHandle())
        return nullptr;
    auto* sub = new UBitmap(UPoint(part.getWidth(), part.getHeight()));
    if (!sub->createHandle()) {
        sub->release();
        return nullptr;
    }
    sub->copyFromBitmap(this, part, URect(part.getWidth(), part.getHeight()), 0);
    if (hasTransparentColor())
        sub->setTransparentColor(getTransparentColor());
    return sub;
}

bool UBitmap::setSize(const UPoint& size)
{
    platform::DrawSurface* old = getHandle();
    const int32_t w = validSize(size.x), h = validSize(size.y);
    if (!old || !w || !h)
        return false;
    auto resized = std::make_unique<platform::DrawSurface>(w, h);
    if (!resized->isValid())
        return false;
    resized->stretchBlt(resized->getBounds(), *old, old->getBounds());
    surface_ = std::move(resized);
    width_ = w;
    height_ = h;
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

UDIBitmap::UDIBitmap(const UDIBitmap& other) : UBitmap(other), bitsPerPixel_(other.bitsPerPixel_), alpha_(other.alpha_)
{
    // The other's latest picture, as bits; this copy's surface is made from them when first asked.
    bits_ = const_cast<UDIBitmap&>(other).getBits() ? other.bits_ : std::vector<uint8_t>();
    surface_.reset();
}

int32_t UDIBitmap::getRowBytes() const { return rowBytesOf(width_, bitsPerPixel_); }

uint8_t* UDIBitmap::getBits()
{
    if (bits_.empty() && !createHandle())
        return nullptr;
    if (surfaceOut_ && surface_)
        surface_->getBits(toPixels(getBounds()), bits_.data(), width_, height_, getRowBytes(), bitsPerPixel_, true, 0, 0);
    surfaceOut_ = false;
    bitsOut_ = true;
    return bits_.data();
}

platform::DrawSurface* UDIBitmap::getHandle()
{
    if (!width_ || !height_ || (bits_.empty() && !createHandle()))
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
