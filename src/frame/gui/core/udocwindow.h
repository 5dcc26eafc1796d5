// UDocWindow: the document window, a child of the frame's client area (a top-level window in
// single-window mode) with a drawn caption, close, minimise and maximise buttons, moved and sized by
// dragging its caption and border.
#pragma once

#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowframe.h"

// Created by an editor or a base view with one reference, which it hands to the window (released by
// close). Lives in the desktop's normal plane. Main thread.
class UDocWindow : public UWindow {
    OX_CLASS(UDocWindow, UWindow)
public:
    // The parts of the drawn frame, as a press finds them.
    using FramePart = UWindowFrame::Part;
    using enum UWindowFrame::Part;

    UDocWindow() = default;
    UDocWindow(const URect& sizeRect, int32_t style, const char* name);
    UDocWindow(const UDocWindow& other) : UWindow(other) {}

    bool createNativeWindow();
    bool onActivate() override;

    // The frame part at a point of the window's local (client) coordinates.
    FramePart getFramePart(const UPoint& where) const { return frame_.getPart(where); }
    // A button's rectangle in frame coordinates (the layer window's), for a frame of that width.
    static URect getButtonRect(FramePart button, int32_t frameWidth)
    {
        return UWindowFrame::getButtonRect(button, frameWidth);
    }

    void drawLayerFrame(platform::DrawSurface& surface) override;
    // Presses on the frame work its buttons and start a move or a resize; the rest goes to the views.
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;

private:
    UWindowFrame frame_{*this, true};
};
