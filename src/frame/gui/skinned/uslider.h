// USlider and UBitmapSlider: linear faders that show an integer value as a handle on a track and
// change it by mouse (jump, touch and ramp modes), keys and the wheel.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/upoint.h"
#include "frame/values/ucolor.h"

class UBitmap;
class UDrawPort;

// Reference counted like every view; holds one reference to its value. Main thread; a press runs a
// nested loop until the mouse buttons are released.
class USlider : public UControl {
    OX_CLASS(USlider, UControl)
public:
    static constexpr int32_t kVertical = 0x01;
    static constexpr int32_t kVerticalMinAtTop = 0x04;
    static constexpr int32_t kHorizontal = 0x08;
    static constexpr int32_t kSmallHandle = 0x10;
    static constexpr int32_t kIgnoreReversed = 0x20;
    static constexpr int32_t kJumpMode = 0x40;
    static constexpr int32_t kTouchMode = 0x80;
    static constexpr int32_t kRampMode = 0x100;
    static constexpr int32_t kBorder = 0x200;
    static constexpr int32_t kStripFromMin = 0x800;
    static constexpr int32_t kStripFromCentre = 0x1000;
    static constexpr int32_t kEndZone = 12;

    USlider() = default;
    USlider(const URect& rect, int32_t style, UValue* value);
    USlider(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max);
    USlider(const USlider& other) = default;

    // Handle size from the style, client area, default value (the middle) and drawn position.
    bool initialize() override;

    virtual int32_t getHandleSize() const { return handleSize_; }
    virtual void setHandleSize(int32_t pixels) { handleSize_ = pixels; }
    virtual void drawTrack(UDrawPort& port, const URect& rect, bool partial);
    virtual void drawHandle(UDrawPort& port, const URect& handle, bool partial);
    // The handle at a normalized position, and the length it travels (null: not wanted).
    virtual void getHandleRect(URect& out, float position, int32_t* travel);

    void setDefaultValue(int32_t value) { defaultValue_ = value; }
    int32_t getDefaultValue() const { return defaultValue_; }
    int32_t getStyle() const { return style_; }
    bool isVertical() const { return (style_ & (kVertical | kVerticalMinAtTop)) != 0; }
    bool hasEndZones() const { return (style_ & kRampMode) && (style_ & (kVertical | kVerticalMinAtTop | kSmallHandle)); }
    // Where the minimum lies by the style and the value's reversed style.
    bool isMinAtTop() const;
    bool isMinAtRight() const;
    float getDrawnPosition() const { return drawnPosition_; }

    // A change of the value moves the handle through redraw and has the window show it.
    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool showFocus(bool) override { return true; }
    void updateClientRect() override;
    void attached(UView* parent) override;

private:
    bool isReversed() const;
    // The value's position (value - minimum) for a pointer of the drag at a grab offset.
    int32_t positionAt(const UPoint& where, int32_t offset, int32_t travel) const;
    void dragLoop(int32_t offset, int32_t travel);
    void rampLoop(const UPoint& press, const URect& handle, int32_t offset, bool inEndZone);

    int32_t style_ = 0;
    int32_t handleSize_ = 16;
    int32_t defaultValue_ = 0;
    float drawnPosition_ = 0.0f;
};

// A slider drawn from a background bitmap and a handle bitmap, with an optional light strip from the
// minimum end or the centre to the handle. Retains both bitmaps for its life.
class UBitmapSlider : public USlider {
    OX_CLASS(UBitmapSlider, USlider)
public:
    UBitmapSlider() = default;
    UBitmapSlider(const URect& rect, int32_t style, UValue* value, UBitmap* handle, UBitmap* background,
                  const UPoint& origin);
    UBitmapSlider(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max, UBitmap* handle,
                  UBitmap* background, const UPoint& origin);
    UBitmapSlider(const UBitmapSlider& other);
    ~UBitmapSlider() override;

    void drawTrack(UDrawPort& port, const URect& rect, bool partial) override;
    void drawHandle(UDrawPort& port, const URect& handle, bool partial) override;
    bool redraw(const URect& rect) override;
    void getLightStripRect(const URect& handle, URect& out) const;
    void fillLightStrip(UDrawPort& port, const URect& rect);

    void setLightStripColor(const UColor& color) { stripColor_ = color; }
    const UColor& getLightStripColor() const { return stripColor_; }

private:
    void takeBitmaps(UBitmap* handle, UBitmap* background, const UPoint& origin);

    FRef<UBitmap> handleBitmap_;
    FRef<UBitmap> backgroundBitmap_;
    UPoint origin_;
    UColor stripColor_;
};
