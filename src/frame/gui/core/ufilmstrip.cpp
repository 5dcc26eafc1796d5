// Film strips: frame sizes derived from the source, the current frame as a bitmap through the frame
// transform, and drawing frames by index, by fraction and in part.
#include "frame/gui/core/ufilmstrip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UFilmStrip, 0)

namespace {

// Truncation toward zero of a float product, held inside the integer range (NaN gives 0).
int32_t truncated(float v)
{
    if (std::isnan(v))
        return 0;
    const float limit = 2147483520.0f;
    return static_cast<int32_t>(std::fmax(-limit, std::fmin(limit, v)));
}

// Products of indices and frame sizes, held inside the integer range.
int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v))); }

} // namespace

UFilmStrip::UFilmStrip(UBitmap* source, int32_t frameCount, int32_t orientation, int32_t period, int32_t firstFrame)
    : source_(FRef<UBitmap>::retain(source)), frameCount_(frameCount), orientation_(orientation), period_(period)
{
    setFrame(firstFrame);
}

UFilmStrip::UFilmStrip(const UFilmStrip& other)
    : UBitmap(), source_(other.source_), frameCount_(other.frameCount_), orientation_(other.orientation_),
      period_(other.period_)
{
    setFrame(other.currentFrame_);
}

UFilmStrip::~UFilmStrip() = default;

// A strip without frames (a count of 0 or less, or a source smaller than its count) has frames of
// size 0 and draws nothing.
int32_t UFilmStrip::getWidth() const
{
    if (orientation_ == kVertical)
        return frameCount_ > 0 ? sourceWidth() : 0;
    return frameCount_ > 0 ? sourceWidth() / frameCount_ : 0;
}

int32_t UFilmStrip::getHeight() const
{
    if (orientation_ != kVertical)
        return frameCount_ > 0 ? sourceHeight() : 0;
    return frameCount_ > 0 ? sourceHeight() / frameCount_ : 0;
}

void UFilmStrip::setFrame(int32_t index)
{
    currentFrame_ = index;
    frameTransform_.reset();
    const int32_t clamped = clamp32(int64_t(orientation_ != kVertical ? getWidth() : getHeight()) * index);
    frameTransform_.translate(orientation_ != kVertical ? UPoint(clamped, 0) : UPoint(0, clamped));
}

void UFilmStrip::getFrameRect(URect& out, int32_t index) const
{
    const int32_t fw = getWidth(), fh = getHeight();
    if (orientation_ != kVertical)
        out = URect(clamp32(int64_t(index) * fw), 0, clamp32((int64_t(index) + 1) * fw), sourceHeight());
    else
        out = URect(0, clamp32(int64_t(index) * fh), sourceWidth(), clamp32(int64_t(index) * fh + fh));
}

void UFilmStrip::getFrameRectAt(URect& out, float fraction) const
{
    getFrameRect(out, truncated(static_cast<float>(frameCount_ - 1) * fraction));
}

void UFilmStrip::getPartRect(URect& out, float fraction) const
{
    const int32_t n = truncated(static_cast<float>(frameCount_) * fraction);
    if (orientation_ != kVertical)
        out = URect(0, 0, clamp32(int64_t(n) * getWidth()), sourceHeight());
    else
        out = URect(0, 0, sourceWidth(), clamp32(int64_t(n) * getHeight()));
}

void UFilmStrip::drawSourcePart(UDrawPort* port, const UPoint& at, const URect& part)
{
    if (!port || !source_ || getWidth() <= 0 || getHeight() <= 0 || part.isEmpty())
        return;
    port->drawBitmap(source_.get(), part, URect(at, part.getWidth(), part.getHeight()), kCopyMode);
}

void UFilmStrip::drawFrame(UDrawPort* port, const UPoint& at, int32_t index)
{
    URect part;
    getFrameRect(part, index);
    drawSourcePart(port, at, part);
}

void UFilmStrip::drawFrameAt(UDrawPort* port, const UPoint& at, float fraction)
{
    URect part;
    getFrameRectAt(part, fraction);
    drawSourcePart(port, at, part);
}

void UFilmStrip::drawPart(UDrawPort* port, const UPoint& at, float fraction)
{
    URect part;
    getPartRect(part, fraction);
    drawSourcePart(port, at, part);
}

// ---- the current frame as a bitmap: everything goes to the source through the frame transform

URect UFilmStrip::mapped(const URect& r) const
{
    URect out(r);
    frameTransform_.apply(out);
    return out;
}

platform::DrawSurface* UFilmStrip::getHandle() { return source_ ? source_->getHandle() : nullptr; }
int32_t UFilmStrip::getDepth() const { return source_ ? source_->getDepth() : 0; }

void UFilmStrip::setTransparentColor(int32_t rgb)
{
    if (source_)
        source_->setTransparentColor(rgb);
}

void UFilmStrip::clearTransparentColor()
{
    if (source_)
        source_->clearTransparentColor();
}

bool UFilmStrip::hasTransparentColor() const { return source_ && source_->hasTransparentColor(); }
int32_t UFilmStrip::getTransparentColor() const { return source_ ? source_->getTransparentColor() : -1; }

bool UFilmStrip::copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                                int32_t mode)
{
    return source_ && source_->copyFromDevice(device, deviceRect, mapped(bitmapRect), mode);
}

bool UFilmStrip::copyFromBitmap(UBitmap* from, const URect& sourceRect, const URect& destRect, int32_t mode)
{
    return source_ && source_->copyFromBitmap(from, sourceRect, mapped(destRect), mode);
}

UBitmap* UFilmStrip::createSubBitmap(const URect& part)
{
    return source_ ? source_->createSubBitmap(mapped(part)) : nullptr;
}

bool UFilmStrip::draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode)
{
    if (!source_ || getWidth() <= 0 || getHeight() <= 0)
        return false;
    return source_->draw(device, mapped(source), dest, mode);
}
