// UPopupWindow: the borderless top-most window of transient popups (popup lists, grids, tool
// pop-ups), kept in the desktop's popup plane and optionally closing itself when it loses activation.
#pragma once

#include <cstdint>

#include "frame/gui/core/uwindow.h"

// Made by the popup's owner, shown, and closed (closing releases the window's own reference).
// Main thread.
class UPopupWindow : public UWindow {
    OX_CLASS(UPopupWindow, UWindow)
public:
    // State bit: the window closes itself when it is deactivated.
    static constexpr int32_t kCloseOnDeactivate = 0x100;

    // Creation by class name: no layer window.
    UPopupWindow() = default;
    // `rect` on the screen; an empty one (no width or height) becomes (50, 50, 100, 100).
    UPopupWindow(const URect& rect, int32_t style, const char* name);
    UPopupWindow(const UPopupWindow& other) : UWindow(other) {}
    ~UPopupWindow() override;

    void setCloseOnDeactivate(bool on) { state_ = on ? (state_ | kCloseOnDeactivate) : (state_ & ~kCloseOnDeactivate); }
    // The window draws its own frame: true while the layer window exists.
    bool drawFrame(const URect&) override { return getHWND() != 0; }
    bool onDeactivate() override;

    // Places a layer window at a screen point (layer windows stand in the frame's client area).
    static void placeOnScreen(UWindow& window, const UPoint& screen);
};
