// UFilmStrip: the frames of an animation or the positions of a control side by side (or stacked) in
// one bitmap, presented as a bitmap of one frame showing the current one, with drawing of a frame by
// index, by fraction, or of the first frames up to a fraction.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/utransform2d.h"

class UDrawPort;

// Reference counted like every bitmap; keeps one reference to its source. Main thread.
class UFilmStrip : public UBitmap {
    OX_CLASS(UFilmStrip, UBitmap)
public:
    static constexpr int32_t kVertical = 0;   // frames one below the other
    static constexpr int32_t kHorizontal = 1; // frames side by side

    // Without a source: no frames, nothing drawn.
    UFilmStrip() = default;
    UFilmStrip(UBitmap* source, int32_t frameCount, int32_t orientation, int32_t period, int32_t firstFrame);
    UFilmStrip(const UFilmStrip& other);
    ~UFilmStrip() override;

    void setFrame(int32_t index);
    int32_t getFrame() const { return currentFrame_; }
    int32_t getFrameCount() const { return frameCount_; }
    int32_t getOrientation() const { return orientation_; }
    int32_t getPeriod() const { return period_; }
    UBitmap* getSource() const { return source_.get(); }
    const UTransform2D& getFrameTransform() const { return frameTransform_; }

    // Rectangles in source coordinates. Indices and fractions are not held inside the strip.
    void getFrameRect(URect& out, int32_t index) const;
    // Frame (int)(fraction x (frame count - 1)).
    void getFrameRectAt(URect& out, float fraction) const;
    // The first (int)(fraction x frame count) frames.
    void getPartRect(URect& out, float fraction) const;
    // Unscaled, top-left corner at the point, plain copy; nothing for a strip without frames.
    void drawFrame(UDrawPort* port, const UPoint& at, int32_t index);
    void drawFrameAt(UDrawPort* port, const UPoint& at, float fraction);
    void drawPart(UDrawPort* port, const UPoint& at, float fraction);

    platform::DrawSurface* getHandle() override;
    URect getBounds() const override { return URect(getWidth(), getHeight()); }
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
    bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode) override;
    bool setSize(const UPoint&) override { return false; }

private:
    URect mapped(const URect& r) const;
    int32_t sourceWidth() const { return source_ ? source_->getWidth() : 0; }
    int32_t sourceHeight() const { return source_ ? source_->getHeight() : 0; }
    void drawSourcePart(UDrawPort* port, const UPoint& at, const URect& part);

    FRef<UBitmap> source_;
    int32_t frameCount_ = 0;
    int32_t orientation_ = kVertical;
    int32_t currentFrame_ = 0;
    int32_t period_ = 0;
    UTransform2D frameTransform_;
};
