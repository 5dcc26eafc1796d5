// UGridLayout: equally sized cells placed in rows or columns; the rectangle of a cell and of them all.
#pragma once

#include <cstdint>

#include "frame/gui/core/urect.h"

// A value held by the grid view that lays out its cells with it; a subclass may give single cells
// other rectangles, and the bounds follow. Main thread.
class UGridLayout {
public:
    // Order 1 fills columns top to bottom, anything else rows left to right.
    static constexpr int16_t kColumnOrder = 1;

    // A perLine below 1 counts as 1.
    UGridLayout(int16_t perLine, int16_t cellCount, int16_t cellWidth, int16_t cellHeight, int16_t order);
    virtual ~UGridLayout() = default;

    virtual URect& getCellRect(URect& rect, int32_t index) const;
    // The union of every cell's rectangle, from (0, 0, 0, 0).
    virtual URect& getBounds(URect& rect) const;

    int16_t getPerLine() const { return perLine_; }
    int16_t getCellCount() const { return cellCount_; }

private:
    int16_t perLine_;
    int16_t cellCount_;
    int16_t cellWidth_;
    int16_t cellHeight_;
    int16_t order_;
};
