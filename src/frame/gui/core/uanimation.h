// Animations on controller timers: the base state machine (start, finish, stop, a step per tick),
// film-strip animations that step through frames, and the blend and rotate animations that draw a
// control's picture through its animated bitmap.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class UAnimatedBitmap;
class UDIBitmap;
class UDrawDevice;
class UFilmStrip;
class URect;
class UTimer;

// Reference counted; whoever starts it keeps it alive while it runs (the timer does not retain it).
// The target, normally a view, is not retained: it is redrawn on every step and told of the end by
// the message "AnimationDone". Main thread.
class UAnimation : public FShared {
    OX_CLASS(UAnimation, FShared)
public:
    // Bits of the flags.
    static constexpr uint16_t kRepeatMask = 0x000F;   // 0: end at the end of a cycle
    static constexpr uint16_t kForward = 0x0010;
    static constexpr uint16_t kBackward = 0x0020;
    static constexpr uint16_t kPingPong = 0x0030;     // forward, then back
    static constexpr uint16_t kDirectionMask = 0x0030;
    static constexpr uint16_t kInterrupt = 0x0040;    // a finish request ends at the next step
    static constexpr uint16_t kFinishRequested = 0x1000;

    UAnimation() = default;
    UAnimation(CmObject* target, int32_t period) : period_(period), target_(target) {}
    // A copy shares target, period and flags, and does not run.
    UAnimation(const UAnimation& other) : FShared(other), period_(other.period_), target_(other.target_), flags_(other.flags_) {}
    ~UAnimation() override;

    // Draws the current state; false when it drew nothing.
    virtual bool draw(UDrawDevice* device, const URect& source, const URect& dest);
    // Called by start before the timer runs; false cancels the start.
    virtual bool prepare() { return true; }
    // One tick; false ends the animation.
    virtual bool step() { return false; }

    void start();
    void finish() { flags_ |= kFinishRequested; }
    // Ends at once, without "AnimationDone" and without a change notice.
    void stopNow();
    void redrawTarget(bool now);
    bool isRunning() const { return timer_ != nullptr; }

    int32_t handleMessage(FMessage& message) override;

    int32_t getPeriod() const { return period_; }
    void setPeriod(int32_t period) { period_ = period; }
    CmObject* getTarget() const { return target_; }
    void setTarget(CmObject* target) { target_ = target; }
    uint16_t getFlags() const { return flags_; }
    void setFlags(uint16_t flags) { flags_ = flags; }

protected:
    bool finishRequested() const { return (flags_ & kFinishRequested) != 0; }
    bool interrupts() const { return (flags_ & kInterrupt) && finishRequested(); }
    bool repeats() const { return (flags_ & kRepeatMask) != 0; }

private:
    int32_t period_ = 1000;
    CmObject* target_ = nullptr;
    UTimer* timer_ = nullptr;
    uint16_t flags_ = 0;
};

// Steps through the frames of a strip, which it retains.
class UFilmStripAnimation : public UAnimation {
    OX_CLASS(UFilmStripAnimation, UAnimation)
public:
    UFilmStripAnimation();
    UFilmStripAnimation(CmObject* target, UFilmStrip* strip);
    UFilmStripAnimation(const UFilmStripAnimation& other);
    ~UFilmStripAnimation() override;

    // The current frame, centred in the destination; nothing while the frame is outside the strip.
    bool draw(UDrawDevice* device, const URect& source, const URect& dest) override;
    bool prepare() override;
    bool step() override;

    int32_t getFrameIndex() const { return frameIndex_; }
    UFilmStrip* getStrip() const { return strip_.get(); }

private:
    FRef<UFilmStrip> strip_;
    int32_t frameIndex_ = 0;
    uint8_t direction_ = 16; // 16 forward, 32 backward
};

// Turns the picture of an animated bitmap once around its centre, 0.1 radians every 10 ms.
class URotateAnimation : public UAnimation {
    OX_CLASS(URotateAnimation, UAnimation)
public:
    URotateAnimation() : UAnimation(nullptr, 10) {}
    URotateAnimation(CmObject* target, UAnimatedBitmap* bitmap) : UAnimation(target, 10), bitmap_(bitmap) {}
    // A copy has no buffers of its own yet.
    URotateAnimation(const URotateAnimation& other) : UAnimation(other), bitmap_(other.bitmap_), angle_(other.angle_) {}
    ~URotateAnimation() override;

    bool draw(UDrawDevice* device, const URect& source, const URect& dest) override;
    bool prepare() override;
    bool step() override;

    float getAngle() const { return angle_; }

private:
    UAnimatedBitmap* bitmap_ = nullptr; // not retained
    UDIBitmap* sourceCopy_ = nullptr;
    UDIBitmap* rotated_ = nullptr;
    float angle_ = 0;
    bool copied_ = false;
};

// Fades the picture of an animated bitmap out and in again, 8 steps of opacity every 20 ms.
class UBlendAnimation : public UAnimation {
    OX_CLASS(UBlendAnimation, UAnimation)
public:
    static constexpr int32_t kFadingOut = 0;
    static constexpr int32_t kFadingIn = 2;

    UBlendAnimation() : UAnimation(nullptr, 20) {}
    UBlendAnimation(CmObject* target, UAnimatedBitmap* bitmap) : UAnimation(target, 20), bitmap_(bitmap) {}
    UBlendAnimation(const UBlendAnimation& other) = default;

    bool draw(UDrawDevice* device, const URect& source, const URect& dest) override;
    bool prepare() override;
    bool step() override;

    int32_t getAlpha() const { return alpha_; }

private:
    UAnimatedBitmap* bitmap_ = nullptr; // not retained
    int32_t alpha_ = 255;
    int32_t restAlpha_ = 255;
    int32_t phase_ = kFadingOut;
};

// "blend" or "rotate" over an animated bitmap (one reference for the caller); null for any other
// name or bitmap.
UAnimation* createBuiltInAnimation(const char* name, CmObject* target, CmObject* bitmap);
