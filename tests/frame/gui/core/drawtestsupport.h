// Helpers of the drawing tests: a bitmap with a device over it, pixel reading and PNG output into
// the build's test-output/draw folder, for a person to look at.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uoffscreen.h"
#include "platform/draw/drawsurface.h"
#include "support/testoutput.h"

struct DrawCanvas {
    explicit DrawCanvas(int32_t w, int32_t h) : bitmap(new UBitmap(UPoint(w, h))), device(new UOffscreen(bitmap)) {}
    ~DrawCanvas()
    {
        device->release();
        bitmap->release();
    }
    DrawCanvas(const DrawCanvas&) = delete;
    DrawCanvas& operator=(const DrawCanvas&) = delete;

    uint32_t pixel(int32_t x, int32_t y) const { return bitmap->getHandle()->getPixel(x, y); }
    int count(uint32_t color, const URect& r) const
    {
        int n = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                n += pixel(x, y) == color;
        return n;
    }
    void save(const std::string& name) const
    {
        EXPECT_TRUE(bitmap->getHandle()->writePng((testsupport::outputFolder("draw") / (name + ".png")).string()));
    }

    UBitmap* bitmap;
    UOffscreen* device;
};
