// A filled cell with a text: the view the repaint benchmarks fill their screens with.
#pragma once

#include <cstdint>

#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/uview.h"
#include "frame/values/ucolor.h"

struct BenchCellView : UView {
    uint32_t rgb;
    BenchCellView(const URect& frame, uint32_t rgb) : UView(frame, "cell"), rgb(rgb) {}
    bool draw(const URect& update) override
    {
        UPoint offset;
        UDrawDevice* device = getDrawDevice(offset);
        if (!device)
            return false;
        URect area;
        getBounds(area);
        area.offset(offset);
        device->setBrush(UBrush(UColor(rgb)));
        device->fillRect(area);
        device->drawText("Track", area, 0, 0);
        device->release();
        return UView::draw(update);
    }
};
