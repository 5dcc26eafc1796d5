// UUpDownBox: a pair of arrow buttons that step an integer value with auto-repeat while held, or a
// single arrow button that holds its value at the maximum while pressed.
#pragma once

#include <cstdint>

#include "frame/gui/core/ucontrol.h"

class UDrawPort;

// Reference counted like every view; holds one reference to its value. Main thread; a press runs a
// nested loop until the mouse buttons are released.
class UUpDownBox : public UControl {
    OX_CLASS(UUpDownBox, UControl)
public:
    static constexpr int32_t kVertical = 0x01;
    static constexpr int32_t kHorizontal = 0x02;
    static constexpr int32_t kArrowUp = 0x04;
    static constexpr int32_t kArrowDown = 0x08;
    static constexpr int32_t kArrowLeft = 0x10;
    static constexpr int32_t kArrowRight = 0x20;
    static constexpr int32_t kInvisible = 0x40;
    static constexpr int32_t kAutoRepeat = 0x80;
    static constexpr int32_t kFlat = 0x100;

    // Steps: the first at the press, the second after kFirstDelay, then every kRepeatDelay; a held
    // auto-repeat button presses again after kButtonDelay, then every kRepeatDelay.
    static constexpr int32_t kFirstDelay = 200;
    static constexpr int32_t kRepeatDelay = 50;
    static constexpr int32_t kButtonDelay = 300;

    UUpDownBox() = default;
    // Without a value the box makes its own 0..100 one.
    UUpDownBox(const URect& rect, int32_t style, UValue* value, const char* name);
    UUpDownBox(const UUpDownBox& other) = default;

    virtual void decrement();
    virtual void increment();

    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;

    int32_t getStyle() const { return style_; }
    // The half under a local point: 1 increments, -1 decrements, 0 none (pairs only).
    int32_t zoneAt(const UPoint& where) const;

private:
    void drawArrow(UDrawPort& port, const URect& area, int32_t direction, int32_t unit, const UPoint& shift);
    void trackPair();
    void trackButton();

    int32_t style_ = 0;
};
