// UFullScreenWindow: a window over the whole screen (full-screen video), in the desktop's full-screen
// plane, optionally hiding the mouse cursor.
#pragma once

#include <cstdint>

#include "frame/gui/core/uwindow.h"

// Made, shown and closed like every window (closing releases its own reference). Main thread.
class UFullScreenWindow : public UWindow {
    OX_CLASS(UFullScreenWindow, UWindow)
public:
    // Flag: no mouse cursor over the window.
    static constexpr int32_t kHideCursor = 1;

    UFullScreenWindow() : UFullScreenWindow(0) {}
    // The flags become the low 16 bits of the style.
    explicit UFullScreenWindow(int32_t flags);
    UFullScreenWindow(const UFullScreenWindow& other) : UWindow(other) {}
    ~UFullScreenWindow() override;

    bool hidesCursor() const { return (getStyle() & kHideCursor) != 0; }
    bool onMouseEnter(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;

private:
    void applyCursor();
};
