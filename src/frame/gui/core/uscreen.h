// UScreen: the drawing device of the screen: a window's own pixels, or the desktop's surface for
// drawing outside the windows.
#pragma once

#include <memory>

#include "frame/gui/core/uphysicaldrawdevice.h"
#include "platform/draw/drawsurface.h"

class UDesktop;

// Reference counted; main thread. A window's screen device borrows the window's pixels (or the
// surface given to it); the desktop's owns a surface of the screen's size.
class UScreen : public UPhysicalDrawDevice {
    OX_ABSTRACT_CLASS(UScreen, UPhysicalDrawDevice) // a clone would share the surface it does not own
public:
    // Made by class name: no window and no surface; drawing has no effect.
    UScreen() = default;
    // The window's pixels, or the given surface (which stays the caller's).
    UScreen(UView* window, platform::DrawSurface* surface);
    explicit UScreen(UDesktop* desktop);
    ~UScreen() override;

    bool ownsSurface() const { return ownsDC; }

private:
    bool ownsDC = false;
    std::unique_ptr<platform::DrawSurface> desktopSurface_;
};
