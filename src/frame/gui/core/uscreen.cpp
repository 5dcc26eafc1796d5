// The screen drawing device.
#include "frame/gui/core/uscreen.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UScreen, 0)

UScreen::UScreen(UView* window, platform::DrawSurface* surface)
{
    owner = window;
    if (surface) {
        dc = surface;
    } else if (auto* w = window ? fCast<UWindow>(window->getWindow()) : nullptr) {
        // The window's own pixels are what the screen shows of it.
        UBitmap* pixels = w->getPixels();
        dc = pixels ? pixels->getHandle() : nullptr;
        ownsDC = dc != nullptr;
    }
    if (dc)
        clip = URect(0, 0, dc->getWidth(), dc->getHeight());
    if (owner)
        owner->setDrawDevice(this);
}

UScreen::UScreen(UDesktop* desktop)
{
    owner = desktop;
    const URect screen = UDesktop::getScreenBounds();
    desktopSurface_ = std::make_unique<platform::DrawSurface>(std::max(1, screen.getWidth()),
                                                              std::max(1, screen.getHeight()));
    if (desktopSurface_->isValid()) {
        dc = desktopSurface_.get();
        ownsDC = true;
        clip = URect(0, 0, dc->getWidth(), dc->getHeight());
    }
    if (owner)
        owner->setDrawDevice(this);
}

UScreen::~UScreen()
{
    releaseObjects();
    // A surface obtained here is given back; one handed in by the caller is left as it is.
    dc = nullptr;
    desktopSurface_.reset();
    ownsDC = false;
    if (owner && owner->getOwnDrawDevice() == this)
        owner->setDrawDevice(nullptr);
}
