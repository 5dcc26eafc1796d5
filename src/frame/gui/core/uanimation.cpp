// Animations: the timer tick and the end of a run, the film-strip, rotate and blend steps and their
// drawing, and the built-in animations by name.
#include "frame/base/fref.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/uview.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uanimatedbitmap.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/utimer.h"
#include "frame/gui/core/uwindow.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UAnimation, 0)
OX_REGISTER_CLASS(UFilmStripAnimation, 0)
OX_REGISTER_CLASS(URotateAnimation, 0)
OX_REGISTER_CLASS(UBlendAnimation, 0)

// ---- the base

UAnimation::~UAnimation() { stopNow(); }

bool UAnimation::draw(UDrawDevice*, const URect&, const URect&) { return false; }

void UAnimation::start()
{
    flags_ &= static_cast<uint16_t>(~kFinishRequested);
    if (timer_ || !prepare())
        return;
    if (UController* controller = UController::get())
        timer_ = controller->startTimer(this, 0, period_);
}

void UAnimation::stopNow()
{
    if (UTimer* timer = timer_) {
        timer_ = nullptr;
        timer->stop();
    }
}

void UAnimation::redrawTarget(bool now)
{
    if (!target_ || !target_->isKindOf<UView>())
        return;
    auto* view = static_cast<UView*>(target_);
    view->invalidate();
    if (!now)
        return;
    UView* window = view->getWindow();
    if (window && window->isKindOf<UWindow>())
        static_cast<UWindow*>(window)->paint(false);
}

int32_t UAnimation::handleMessage(FMessage& message)
{
    if (!message.isId(UTimer::kTickMessage) || !timer_ || message.getObject("Timer") != timer_)
        return 0;
    if (step())
        return 1;
    // The target may let go of this animation when told of the end: it stays alive until the notice.
    FRef<UAnimation> hold = FRef<UAnimation>::retain(this);
    stopNow();
    if (target_) {
        FMessage done("AnimationDone");
        done.setObject("Animation", this, false);
        target_->handleMessage(done);
    }
    changed(1);
    return 1;
}

// ---- film strips

UFilmStripAnimation::UFilmStripAnimation() = default;

UFilmStripAnimation::UFilmStripAnimation(CmObject* target, UFilmStrip* strip)
    : UAnimation(target, strip ? strip->getPeriod() : 1000), strip_(FRef<UFilmStrip>::retain(strip)),
      frameIndex_(strip ? strip->getFrame() : 0)
{
}

UFilmStripAnimation::UFilmStripAnimation(const UFilmStripAnimation& other)
    : UAnimation(other), strip_(other.strip_), frameIndex_(other.frameIndex_), direction_(other.direction_)
{
}

UFilmStripAnimation::~UFilmStripAnimation()
{
    stopNow();
}

bool UFilmStripAnimation::prepare()
{
    const bool backward = (getFlags() & kDirectionMask) == kBackward;
    direction_ = backward ? 32 : 16;
    frameIndex_ = backward && strip_ ? strip_->getFrameCount() - 1 : 0;
    return true;
}

bool UFilmStripAnimation::step()
{
    if (interrupts())
        return false;
    const int32_t count = strip_ ? strip_->getFrameCount() : 0;
    const bool pingPong = (getFlags() & kDirectionMask) == kPingPong;
    bool wrapped = false;
    if (direction_ == 16 && frameIndex_ >= count) {
        if (pingPong) {
            direction_ = 32;
            frameIndex_ = count - 2;
        } else {
            frameIndex_ = 0;
            wrapped = true;
        }
    } else if (direction_ == 32 && frameIndex_ < 0) {
        if (pingPong) {
            direction_ = 16;
            frameIndex_ = 0;
        } else {
            frameIndex_ = count - 1;
        }
        wrapped = true;
    }
    if (wrapped && (!repeats() || finishRequested()))
        return false;
    redrawTarget(true);
    frameIndex_ += direction_ == 16 ? 1 : -1;
    return true;
}

bool UFilmStripAnimation::draw(UDrawDevice* device, const URect&, const URect& dest)
{
    if (!device || !strip_ || frameIndex_ < 0 || frameIndex_ >= strip_->getFrameCount())
        return false;
    URect frame = strip_->getBounds();
    frame.center(dest);
    URect part;
    strip_->getFrameRect(part, frameIndex_);
    if (strip_->getSource() && !part.isEmpty())
        device->drawBitmap(strip_->getSource(), part, URect(UPoint(frame.left, frame.top), part.getWidth(), part.getHeight()),
                           UBitmap::kCopyMode);
    return true;
}

// ---- rotation

URotateAnimation::~URotateAnimation()
{
    stopNow();
    if (sourceCopy_)
        sourceCopy_->release();
    if (rotated_)
        rotated_->release();
}

bool URotateAnimation::prepare()
{
    angle_ = 0;
    copied_ = false;
    return true;
}

bool URotateAnimation::step()
{
    const bool done = static_cast<double>(angle_) >= 6.283185307179586;
    angle_ += 0.1f;
    if (!done)
        redrawTarget(true);
    return !done;
}

bool URotateAnimation::draw(UDrawDevice* device, const URect& source, const URect& dest)
{
    if (!device || !bitmap_ || !bitmap_->getSource())
        return false;
    if (!sourceCopy_) {
        const UPoint size(source.getWidth(), source.getHeight());
        sourceCopy_ = new UDIBitmap(size, 32);
        rotated_ = new UDIBitmap(size, 32);
    }
    if (!sourceCopy_->getBits() || !rotated_->getBits())
        return false; // no picture of that size: the wrapped bitmap is drawn instead
    const URect r = sourceCopy_->getBounds();
    if (!copied_) {
        sourceCopy_->copyFromBitmap(bitmap_->getSource(), source, r, UBitmap::kCopyMode);
        copied_ = true;
    }
    // Cleared to transparent black, colour and alpha: with premultiplied pixels a colour left under
    // alpha 0 would still be added when drawn.
    rotated_->setAlpha(0);
    rotated_->premultiplyAlpha();
    UDIBitmap::rotate(rotated_, sourceCopy_, angle_);
    device->drawBitmap(rotated_, r, dest, UBitmap::kCopyMode);
    return true;
}

// ---- blending

bool UBlendAnimation::prepare()
{
    restAlpha_ = 255;
    UBitmap* picture = bitmap_ ? bitmap_->getSource() : nullptr;
    if (picture && picture->isKindOf<UDIBitmap>()) {
        const int16_t own = static_cast<UDIBitmap*>(picture)->getDrawAlpha();
        restAlpha_ = own >= 0 && own <= 255 ? own : 255;
    }
    alpha_ = restAlpha_;
    phase_ = alpha_ >= 255 ? kFadingOut : kFadingIn;
    return true;
}

bool UBlendAnimation::step()
{
    if (interrupts())
        return false;
    bool endOfCycle = false, done = false;
    if (phase_ == kFadingOut) {
        alpha_ -= 8;
        if (alpha_ <= 0) {
            alpha_ = 0;
            phase_ = kFadingIn;
            endOfCycle = (getFlags() & kDirectionMask) != kPingPong;
        }
    } else {
        alpha_ += 8;
        if (alpha_ >= 255) {
            alpha_ = 255;
            phase_ = kFadingOut;
        }
        if (finishRequested() && alpha_ - 8 <= restAlpha_ && restAlpha_ <= alpha_ + 8) {
            alpha_ = restAlpha_;
            done = true;
        }
    }
    if (endOfCycle && (!repeats() || finishRequested()))
        return false;
    redrawTarget(true);
    return !done;
}

bool UBlendAnimation::draw(UDrawDevice* device, const URect& source, const URect& dest)
{
    if (!device || !bitmap_ || !bitmap_->getSource())
        return false;
    device->drawBitmapBlended(bitmap_->getSource(), source, dest, static_cast<uint8_t>(alpha_ & 0xFF),
                              UBitmap::kBlendMode);
    return true;
}

// ---- by name

UAnimation* createBuiltInAnimation(const char* name, CmObject* target, CmObject* bitmap)
{
    if (!name || !bitmap || !bitmap->isKindOf("UAnimatedBitmap"))
        return nullptr;
    auto* animated = static_cast<UAnimatedBitmap*>(bitmap);
    if (std::strcmp(name, "blend") == 0) {
        auto* blend = new UBlendAnimation(target, animated);
        blend->setFlags(UAnimation::kPingPong);
        return blend;
    }
    if (std::strcmp(name, "rotate") == 0)
        return new URotateAnimation(target, animated);
    return nullptr;
}
