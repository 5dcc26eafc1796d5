// UWindowFrame: the frame we draw around a window shown in the frame's client area (border, caption
// with the title, caption buttons), the part of it under a point, and moving and sizing by dragging it.
#pragma once

#include <cstdint>

#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

namespace platform {
class DrawSurface;
}
class UWindow;

// A member of the window it frames (document windows, modal dialogs), living as long as that window;
// main thread. The buttons only draw and are found; what they do is the window's business.
class UWindowFrame {
public:
    // The parts of the frame, as a press finds them.
    enum Part {
        kClient = 0,
        kCaption,
        kCloseButton,
        kMaximizeButton,
        kMinimizeButton,
        kLeftEdge,
        kRightEdge,
        kTopEdge,
        kBottomEdge,
        kTopLeftCorner,
        kTopRightCorner,
        kBottomLeftCorner,
        kBottomRightCorner,
    };

    // With `closeBox` the caption has a close button; the minimise and maximise buttons follow the
    // window's style. A window without the resizable style is not sized: its border moves it.
    UWindowFrame(UWindow& window, bool closeBox) : window_(window), closeBox_(closeBox) {}
    UWindowFrame(const UWindowFrame&) = delete;
    UWindowFrame& operator=(const UWindowFrame&) = delete;

    // A button's rectangle in frame coordinates (the layer window's), for a frame of that width.
    static URect getButtonRect(Part button, int32_t frameWidth);
    bool hasButton(Part button) const;
    // The part at a point of the window's local (client) coordinates.
    Part getPart(const UPoint& where) const;
    // Border, caption in the active or inactive colour, title and buttons, on the layer's surface.
    void draw(platform::DrawSurface& surface) const;

    // A press on the frame (local coordinates) starts a move, a resize or a button press and takes
    // the mouse; false when the press lies in the client area.
    bool onMouseDown(const UPoint& where);
    // While a press on the frame lasts: the window follows the mouse; false otherwise.
    bool onMouseMove(const UPoint& where);
    // Ends a press on the frame: the part it started on, kClient when there was none.
    Part onMouseUp();

private:
    // Applies a drag that has come `delta` pixels from where it began.
    void dragBy(const UPoint& delta);

    UWindow& window_;
    bool closeBox_;
    Part pressed_ = kClient; // the part the press started on
    UPoint dragStart_;       // screen position of that press
    URect dragRect_;         // the window's rectangle then
};
