// The animated bitmap: every query goes to the wrapped bitmap, drawing to the animation first.
#include "frame/gui/core/uanimatedbitmap.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/uphysicaldrawdevice.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UAnimatedBitmap, 0)

UAnimatedBitmap::UAnimatedBitmap(UBitmap* source) : source_(FRef<UBitmap>::retain(source))
{
}

UAnimatedBitmap::UAnimatedBitmap(const UAnimatedBitmap& other) : UBitmap(), source_(other.source_)
{
}

UAnimatedBitmap::~UAnimatedBitmap() = default;

platform::DrawSurface* UAnimatedBitmap::getHandle() { return source_ ? source_->getHandle() : nullptr; }
URect UAnimatedBitmap::getBounds() const { return source_ ? source_->getBounds() : URect(); }
int32_t UAnimatedBitmap::getWidth() const { return source_ ? source_->getWidth() : 0; }
int32_t UAnimatedBitmap::getHeight() const { return source_ ? source_->getHeight() : 0; }
int32_t UAnimatedBitmap::getDepth() const { return source_ ? source_->getDepth() : 0; }

void UAnimatedBitmap::setTransparentColor(int32_t rgb)
{
    if (source_)
        source_->setTransparentColor(rgb);
}

void UAnimatedBitmap::clearTransparentColor()
{
    if (source_)
        source_->clearTransparentColor();
}

bool UAnimatedBitmap::hasTransparentColor() const { return source_ && source_->hasTransparentColor(); }
int32_t UAnimatedBitmap::getTransparentColor() const { return source_ ? source_->getTransparentColor() : -1; }

bool UAnimatedBitmap::copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                                     int32_t mode)
{
    return source_ && source_->copyFromDevice(device, deviceRect, bitmapRect, mode);
}

bool UAnimatedBitmap::copyFromBitmap(UBitmap* from, const URect& sourceRect, const URect& destRect, int32_t mode)
{
    return source_ && source_->copyFromBitmap(from, sourceRect, destRect, mode);
}

UBitmap* UAnimatedBitmap::createSubBitmap(const URect& part) { return source_ ? source_->createSubBitmap(part) : nullptr; }

bool UAnimatedBitmap::draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode)
{
    if (animation_ && animation_->draw(device, source, dest))
        return true;
    return source_ && source_->draw(device, source, dest, mode);
}
