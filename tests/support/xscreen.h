// The screen as another program sees it: the X11 tests read it through a second connection to the
// server, so that menus, panels and child windows of other clients show as they are.
#pragma once

#include <cstdint>
#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/draw/drawsurface.h"
#include "support/xtestsupport.h"

namespace xtest {

// The pixels of the screen's rectangle; null when the server could not be reached or read.
inline std::unique_ptr<platform::DrawSurface> readScreen(int32_t x, int32_t y, int32_t w, int32_t h)
{
    Display* peer = XOpenDisplay(displayName().c_str());
    if (!peer)
        return nullptr;
    XSync(peer, False);
    std::unique_ptr<platform::DrawSurface> shot;
    if (XImage* image = XGetImage(peer, DefaultRootWindow(peer), x, y, w, h, AllPlanes, ZPixmap)) {
        shot = std::make_unique<platform::DrawSurface>(w, h);
        for (int32_t row = 0; row < h; ++row)
            for (int32_t col = 0; col < w; ++col)
                shot->setPixel(col, row, static_cast<uint32_t>(XGetPixel(image, col, row) & 0xFFFFFF));
        XDestroyImage(image);
    }
    XCloseDisplay(peer);
    return shot;
}

// Reads the rectangle and writes it as a PNG in the test output folder; the picture, to check its
// pixels, or null when it could not be read or written.
inline std::unique_ptr<platform::DrawSurface> photographScreen(const char* file, int32_t x, int32_t y, int32_t w,
                                                               int32_t h)
{
    auto shot = readScreen(x, y, w, h);
    if (!shot || !shot->writePng((outputFolder() / file).c_str()))
        return nullptr;
    return shot;
}

} // namespace xtest
