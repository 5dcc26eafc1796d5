// UKnob, UBitmapKnob and UAnimatedKnob: rotary controls that show an integer value as a pointer on a
// 270-degree arc and change it by circular, relative circular or linear drags, or a popup slider.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/upoint.h"

class UBitmap;
class UDIBitmap;
class UDrawPort;
class UFilmStrip;

// Reference counted like every view; holds one reference to its value. The view is taken as square.
// Main thread; a press runs a nested loop until the mouse buttons are released.
class UKnob : public UControl {
    OX_CLASS(UKnob, UControl)
public:
    static constexpr int16_t kPopupOnClick = 0x200;
    static constexpr int16_t kRotateHandle = 0x1000;

    UKnob() = default;
    UKnob(const URect& rect, int32_t style, UValue* value);
    UKnob(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max);
    UKnob(const UKnob& other) = default;

    virtual void eraseHandle(UDrawPort& port, bool partial);
    virtual void drawBackground(UDrawPort& port, bool partial);
    virtual void drawHandle(UDrawPort& port, const UPoint& handle, bool partial);

    // The pointer's end for the value; left unchanged for an empty range.
    void getHandlePoint(UPoint& out) const;
    // The value the pointer at a point of the view stands for.
    int32_t valueAtPoint(const UPoint& where) const;
    // Value units per pixel of a linear drag.
    float getLinearFactor(bool fine) const;
    // The pointer's angle for a value, clockwise from 12 o'clock in radians.
    double angleOf(int32_t value) const;

    int32_t getRadius() const { return radius_; }
    void setDefaultValue(int32_t value) { defaultValue_ = value; }
    int32_t getDefaultValue() const { return defaultValue_; }
    int16_t getStyle() const { return style_; }
    const UPoint& getDrawnHandlePoint() const { return drawnHandle_; }

    // A change of the value turns the pointer through redraw and has the window show it.
    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;

protected:
    void setRadius(int32_t radius) { radius_ = radius; }
    void setDrawnHandlePoint(const UPoint& p) { drawnHandle_ = p; }
    void drawPointerLine(UDrawPort& port, const UPoint& handle);

private:
    void openPopupSlider(const UPoint& where);
    void dragLoop(const UPoint& press, int32_t modifiers);

    int32_t radius_ = 0;
    UPoint drawnHandle_{-1, -1};
    int32_t defaultValue_ = 0;
    int16_t style_ = 0;
};

// A knob drawn from a background bitmap with a handle bitmap moving on the arc (or rotating with
// style 0x1000). The handle bitmap is borrowed (its creator keeps it alive); the background is
// retained; the rotation buffer is owned.
class UBitmapKnob : public UKnob {
    OX_CLASS(UBitmapKnob, UKnob)
public:
    UBitmapKnob() = default;
    UBitmapKnob(const URect& rect, int32_t style, UValue* value, UBitmap* handle, UBitmap* background, const UPoint& origin);
    UBitmapKnob(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max, UBitmap* handle,
                UBitmap* background, const UPoint& origin);
    UBitmapKnob(const UBitmapKnob& other);
    ~UBitmapKnob() override;

    void eraseHandle(UDrawPort& port, bool partial) override;
    void drawBackground(UDrawPort& port, bool partial) override;
    void drawHandle(UDrawPort& port, const UPoint& handle, bool partial) override;

private:
    void takeBitmaps(const URect& rect, UBitmap* handle, UBitmap* background, const UPoint& origin);

    UBitmap* handleBitmap_ = nullptr;
    FRef<UBitmap> backgroundBitmap_;
    UPoint origin_;
    FRef<UDIBitmap> rotation_;
};

// A knob that shows one frame of a film strip chosen by the value. Retains the strip.
class UAnimatedKnob : public UKnob {
    OX_CLASS(UAnimatedKnob, UKnob)
public:
    UAnimatedKnob() = default;
    UAnimatedKnob(const URect& rect, int32_t style, UValue* value, UFilmStrip* strip);
    UAnimatedKnob(const UAnimatedKnob& other);
    ~UAnimatedKnob() override;

    void eraseHandle(UDrawPort&, bool) override {}
    void drawBackground(UDrawPort&, bool) override {}
    void drawHandle(UDrawPort& port, const UPoint& handle, bool partial) override;
    // The frame shown for the value: trunc(normalized x (frames - 1)).
    int32_t getFrameIndex() const;

private:
    FRef<UFilmStrip> strip_;
};
