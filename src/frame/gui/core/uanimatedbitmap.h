// UAnimatedBitmap: stands in a control's place for its picture and hands drawing to an attached
// animation, behaving exactly like the wrapped bitmap while none is attached.
#pragma once

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"

class UAnimation;

// Reference counted like every bitmap; keeps one reference to the wrapped bitmap. The animation is
// not retained: whoever attaches it detaches it when it ends. Main thread.
class UAnimatedBitmap : public UBitmap {
    OX_CLASS(UAnimatedBitmap, UBitmap)
public:
    UAnimatedBitmap() = default;
    explicit UAnimatedBitmap(UBitmap* source);
    UAnimatedBitmap(const UAnimatedBitmap& other);
    ~UAnimatedBitmap() override;

    UBitmap* getSource() const { return source_.get(); }
    void setAnimation(UAnimation* animation) { animation_ = animation; }
    UAnimation* getAnimation() const { return animation_; }

    platform::DrawSurface* getHandle() override;
    URect getBounds() const override;
    int32_t getWidth() const override;
    int32_t getHeight() const override;
    int32_t getDepth() const override;
    void setTransparentColor(int32_t rgb) override;
    using UBitmap::setTransparentColor;
    void clearTransparentColor() override;
    bool hasTransparentColor() const override;
    int32_t getTransparentColor() const override;
    bool createHandle() override { return true; }
    bool copyFromDevice(UPhysicalDrawDevice* device, const URect& deviceRect, const URect& bitmapRect,
                        int32_t mode) override;
    bool copyFromBitmap(UBitmap* source, const URect& sourceRect, const URect& destRect, int32_t mode) override;
    UBitmap* createSubBitmap(const URect& part) override;
    // The animation draws first; when it draws nothing the wrapped bitmap is drawn.
    bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode) override;
    bool setSize(const UPoint&) override { return false; }

private:
    FRef<UBitmap> source_;
    UAnimation* animation_ = nullptr;
};
