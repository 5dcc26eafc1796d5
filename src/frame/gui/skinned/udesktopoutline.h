// UDesktopOutline: the outline of a dragged window or group that follows the pointer across the
// program's windows, drawn reversibly over whichever of them lies under the pointer.
#pragma once

#include <cstdint>

#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

class UView;

// Lives on the stack of a drag loop; the window it is drawn on must outlive the drag. The program
// draws only on its own windows: over free desktop the outline is not drawn. Main thread only.
class UDesktopOutline {
public:
    // An outline of `size` whose grab point (in the outline) stays under the pointer.
    UDesktopOutline(const UPoint& size, const UPoint& grab) : size_(size), grab_(grab) {}
    UDesktopOutline(const UDesktopOutline&) = delete;
    UDesktopOutline& operator=(const UDesktopOutline&) = delete;
    ~UDesktopOutline() { hide(); }

    // Draws the outline for the pointer at a screen point, or moves it there.
    void moveTo(const UPoint& screen);
    void hide();

    bool isShown() const { return window_ != nullptr; }
    // Where the outline stands, in screen coordinates (empty while it is not drawn).
    URect getScreenRect() const;

private:
    void draw();

    UPoint size_;
    UPoint grab_;
    UPoint pointer_;
    UView* window_ = nullptr; // the window it is drawn on, while drawn
    URect rect_;              // in that window's coordinates
};
