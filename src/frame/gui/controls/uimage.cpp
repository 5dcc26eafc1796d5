// Image views: the bitmap list, drawing plain, stretched, tiled and animated in the frame, and the
// mouse messages to the receiver.
#include "frame/gui/controls/uimage.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/controls/ubitmapresource.h"
#include "frame/gui/controls/ubitmaptiling.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ufilmstrip.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UImage, 0)
OX_REGISTER_CLASS(UScaledImage, 0)
OX_REGISTER_CLASS(URepeatedImage, 0)
OX_REGISTER_CLASS(UAnimatedImage, 0)

namespace {

URect fitted(const URect& rect, const UBitmap* bitmap)
{
    URect r(rect);
    if (bitmap && r.getWidth() <= 0)
        r.right = r.left + bitmap->getWidth();
    if (bitmap && r.getHeight() <= 0)
        r.bottom = r.top + bitmap->getHeight();
    return r;
}

} // namespace

UImage::UImage(const URect& rect, UBitmap* bitmap) : UDecor(fitted(rect, bitmap), nullptr)
{
    updateClientRect();
    if (bitmap) {
        bitmap->retain();
        append(bitmap);
    }
    select(0);
}

UImage::UImage(const URect& rect, int32_t firstId, int16_t count) : UDecor(rect, nullptr)
{
    for (int32_t i = 0; i < count; ++i)
        append(new UBitmapResource(firstId + i));
    select(0);
}

UImage::UImage(const UImage& other) : UDecor(other), bitmaps_(other.bitmaps_), receiver_(other.receiver_), mode_(other.mode_)
{
    for (UBitmap* bitmap : bitmaps_)
        bitmap->retain();
    bitmap_ = other.bitmap_;
}

UImage::~UImage()
{
    for (UBitmap* bitmap : bitmaps_)
        bitmap->release();
}

void UImage::append(UBitmap* bitmap) { bitmaps_.push_back(bitmap); }

bool UImage::select(int16_t index)
{
    UBitmap* chosen = index >= 0 && index < getBitmapCount() ? bitmaps_[static_cast<size_t>(index)] : nullptr;
    if (chosen != bitmap_) {
        bitmap_ = chosen;
        invalidate();
    }
    return true;
}

bool UImage::setBitmap(UBitmap* bitmap)
{
    if (bitmap_) {
        for (auto it = bitmaps_.begin(); it != bitmaps_.end(); ++it)
            if (*it == bitmap_) {
                bitmaps_.erase(it);
                break;
            }
        UBitmap* old = bitmap_;
        bitmap_ = nullptr;
        old->release();
    }
    if (bitmap) {
        bitmap->retain();
        append(bitmap);
        select(static_cast<int16_t>(getBitmapCount() - 1));
    }
    invalidate();
    return true;
}

bool UImage::addBitmap(UBitmap* bitmap)
{
    if (!bitmap)
        return true;
    bitmap->retain();
    append(bitmap);
    if (!bitmap_)
        select(0);
    return true;
}

bool UImage::addResourceBitmap(int32_t id)
{
    append(new UBitmapResource(id));
    if (!bitmap_)
        select(0);
    return true;
}

bool UImage::drawFrame(const URect& update)
{
    if (!bitmap_)
        return false;
    UDrawPort port(this);
    port.enterFrame();
    URect source(bitmap_->getWidth(), bitmap_->getHeight());
    if (source.intersect(update))
        port.drawBitmap(bitmap_, source, source, mode_);
    return true;
}

void UImage::tell(const char* name, const UPoint& where)
{
    if (!receiver_)
        return;
    FMessage message(name);
    message.setObject("Where", new UPoint(where), true);
    message.setObject("View", this, false);
    receiver_->handleMessage(message);
}

bool UImage::onMouseDown(const UPoint& where)
{
    const bool result = UDecor::onMouseDown(where);
    tell("MouseDown", where);
    return result;
}

bool UImage::onMouseUp(const UPoint& where)
{
    const bool result = UDecor::onMouseUp(where);
    tell("MouseUp", where);
    return result;
}

bool UImage::onMouseMove(const UPoint& where)
{
    const bool result = UDecor::onMouseMove(where);
    tell("MouseMove", where);
    return result;
}

// ---- scaled and repeated

bool UScaledImage::drawFrame(const URect&)
{
    UBitmap* bitmap = getBitmap();
    if (!bitmap)
        return false;
    UDrawPort port(this);
    port.enterFrame();
    port.drawBitmap(bitmap, bitmap->getBounds(), getClientRect(), getMode());
    return true;
}

bool URepeatedImage::drawFrame(const URect& update)
{
    UBitmap* bitmap = getBitmap();
    if (!bitmap)
        return false;
    UDrawPort port(this);
    port.enterFrame();
    if (repeatMode_ & kRowsAndColumns)
        drawBitmapTiled(&port, bitmap, getClientRect(), update);
    else
        drawBitmapTiledY(&port, bitmap, getClientRect(), update);
    return true;
}

// ---- animated

UAnimatedImage::UAnimatedImage(const URect& rect, UBitmap* bitmap, bool autoStart)
    : UImage(rect, bitmap), autoStart_(autoStart)
{
    if (bitmap && bitmap->isKindOf<UFilmStrip>()) {
        animation_ = new UFilmStripAnimation(this, static_cast<UFilmStrip*>(bitmap));
        animation_->setFlags(1); // repeat, forward
    }
}

// A copy gets an animation of its own over the same strip.
UAnimatedImage::UAnimatedImage(const UAnimatedImage& other) : UImage(other), autoStart_(other.autoStart_)
{
    if (other.animation_) {
        animation_ = new UFilmStripAnimation(this, other.animation_->getStrip());
        animation_->setFlags(other.animation_->getFlags());
    }
}

UAnimatedImage::~UAnimatedImage()
{
    if (animation_) {
        animation_->stopNow();
        animation_->release();
    }
}

void UAnimatedImage::start()
{
    if (animation_)
        animation_->start();
}

void UAnimatedImage::stop()
{
    if (animation_)
        animation_->stopNow();
}

bool UAnimatedImage::drawFrame(const URect& update)
{
    if (!animation_)
        return UImage::drawFrame(update);
    UDrawPort port(this);
    port.enterFrame();
    animation_->draw(&port, update, getClientRect());
    return true;
}

void UAnimatedImage::attached(UView* parent)
{
    if (animation_ && autoStart_)
        animation_->start();
    UImage::attached(parent);
}

void UAnimatedImage::removed(UView* parent)
{
    if (animation_)
        animation_->stopNow();
    UImage::removed(parent);
}

UImage* createImageView(const URect& rect, UBitmap* bitmap, int32_t kind)
{
    if (kind == UImage::kPlain)
        return new UImage(rect, bitmap);
    if (kind == UImage::kScaled)
        return new UScaledImage(rect, bitmap);
    if (kind == UImage::kAnimated)
        return new UAnimatedImage(rect, bitmap, true);
    if (kind & 2)
        return new URepeatedImage(rect, bitmap, 3);
    return new UImage(rect, bitmap);
}
