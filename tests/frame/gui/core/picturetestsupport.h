// Helpers of the picture tests: bitmaps of coloured blocks, a view over an off-screen bitmap that
// draw ports can be opened on, and pixel reading.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"
#include "platform/draw/drawsurface.h"

// A bitmap whose blocks of `block` pixels along x (or y) take the given colours in turn.
inline UBitmap* stripeBitmap(int32_t w, int32_t h, std::initializer_list<uint32_t> colors, int32_t block, bool alongX)
{
    auto* bitmap = new UBitmap(UPoint(w, h));
    platform::DrawSurface* s = bitmap->getHandle();
    int32_t i = 0;
    for (uint32_t c : colors) {
        const platform::PixelRect r = alongX ? platform::PixelRect{i * block, 0, (i + 1) * block, h}
                                             : platform::PixelRect{0, i * block, w, (i + 1) * block};
        s->fillRect(r, c);
        ++i;
    }
    return bitmap;
}

// A view of the canvas's size drawing into the canvas's bitmap, filled with a background colour.
struct PortCanvas {
    PortCanvas(int32_t w, int32_t h, uint32_t background = 0x000000)
        : bitmap(new UBitmap(UPoint(w, h))), device(new UOffscreen(bitmap)), view(new UView(URect(0, 0, w, h), "canvas"))
    {
        bitmap->getHandle()->fillRect({0, 0, w, h}, background);
        view->setDrawDevice(device);
    }
    ~PortCanvas()
    {
        view->setDrawDevice(nullptr);
        view->release();
        device->release();
        bitmap->release();
    }
    PortCanvas(const PortCanvas&) = delete;
    PortCanvas& operator=(const PortCanvas&) = delete;

    uint32_t pixel(int32_t x, int32_t y) const { return bitmap->getHandle()->getPixel(x, y); }

    UBitmap* bitmap;
    UOffscreen* device;
    UView* view;
};
