// Image views: a picture shown unscaled at the view's corner (UImage, which can hold several and
// show one), stretched over the view (UScaledImage), tiled (URepeatedImage) or animated from a film
// strip (UAnimatedImage); any of them can report mouse presses and moves as named messages.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/uview.h"

class UBitmap;
class UFilmStripAnimation;

// A view of the tree: owned by its parent, takes no focus and holds no value. Keeps one reference
// to each bitmap in its list. The receiver of mouse messages is not retained. Main thread.
class UImage : public UDecor {
    OX_CLASS(UImage, UDecor)
public:
    static constexpr int16_t kPlain = 0;
    static constexpr int16_t kScaled = 1;
    static constexpr int16_t kRepeatedX = 2;
    static constexpr int16_t kRepeatedY = 3;
    static constexpr int16_t kAnimated = 4;

    UImage() = default;
    // A width or height of 0 or less takes the bitmap's.
    UImage(const URect& rect, UBitmap* bitmap);
    // Resource pictures of count ids from the first, the first shown.
    UImage(const URect& rect, int32_t firstId, int16_t count);
    UImage(const UImage& other);
    ~UImage() override;

    // Null outside the list (nothing is shown then).
    bool select(int16_t index);
    // Drops the current bitmap from the list, then appends and shows the given one, if any.
    bool setBitmap(UBitmap* bitmap);
    bool addBitmap(UBitmap* bitmap);
    bool addResourceBitmap(int32_t id);
    void setMode(int16_t mode) { mode_ = mode; }
    int16_t getMode() const { return mode_; }
    void setReceiver(CmObject* receiver) { receiver_ = receiver; }
    UBitmap* getBitmap() const { return bitmap_; }
    int32_t getBitmapCount() const { return static_cast<int32_t>(bitmaps_.size()); }

    bool drawFrame(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter(const UPoint&) override { return receiver_ != nullptr; }

private:
    void append(UBitmap* bitmap);
    void tell(const char* name, const UPoint& where);

    UBitmap* bitmap_ = nullptr;
    std::vector<UBitmap*> bitmaps_;
    CmObject* receiver_ = nullptr;
    int16_t mode_ = 4;
};

// Stretches the bitmap over the whole client area.
class UScaledImage : public UImage {
    OX_CLASS(UScaledImage, UImage)
public:
    UScaledImage() = default;
    UScaledImage(const URect& rect, UBitmap* bitmap) : UImage(rect, bitmap) {}

    bool drawFrame(const URect& update) override;
};

// Tiles the bitmap in rows and columns (repeat mode with bit 1), or down the left edge.
class URepeatedImage : public UImage {
    OX_CLASS(URepeatedImage, UImage)
public:
    static constexpr int32_t kRowsAndColumns = 2;

    URepeatedImage() = default;
    URepeatedImage(const URect& rect, UBitmap* bitmap, int32_t repeatMode)
        : UImage(rect, bitmap), repeatMode_(repeatMode)
    {
    }

    bool drawFrame(const URect& update) override;

private:
    int32_t repeatMode_ = 0;
};

// Runs a repeating film-strip animation when its bitmap is a film strip; otherwise draws as UImage.
// Owns the animation; the animation's timer runs only while the view is in an open window (or
// between start and stop).
class UAnimatedImage : public UImage {
    OX_CLASS(UAnimatedImage, UImage)
public:
    UAnimatedImage() = default;
    UAnimatedImage(const URect& rect, UBitmap* bitmap, bool autoStart);
    UAnimatedImage(const UAnimatedImage& other);
    ~UAnimatedImage() override;

    void start();
    void stop();
    UFilmStripAnimation* getAnimation() const { return animation_; }

    bool drawFrame(const URect& update) override;
    void attached(UView* parent) override;
    void removed(UView* parent) override;

private:
    UFilmStripAnimation* animation_ = nullptr;
    bool autoStart_ = false;
};

// The image view of a skin's image kind (one reference for the caller): 0 plain, 1 scaled, 2 and 3
// (and any kind with bit 1) tiled in rows and columns, 4 animated and started when shown.
UImage* createImageView(const URect& rect, UBitmap* bitmap, int32_t kind);
