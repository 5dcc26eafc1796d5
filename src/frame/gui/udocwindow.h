// UDocWindow: the document window, a child of the frame's client area (a top-level window in
// single-window mode) with a drawn caption, close, minimise and maximise buttons.
#pragma once

#include "frame/gui/uwindow.h"

// Created by an editor or a base view with one reference, which it hands to the window (released by
// close). Lives in the desktop's normal plane. Main thread.
class UDocWindow : public UWindow {
    OX_CLASS(UDocWindow, UWindow)
public:
    UDocWindow() = default;
    UDocWindow(const URect& sizeRect, int32_t style, const char* name);
    UDocWindow(const UDocWindow& other) : UWindow(other) {}

    bool createNativeWindow();
    bool onActivate() override;
};
