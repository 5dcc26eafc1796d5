// Grid cell layout: a cell's place from its index, in row or column order.
#include "frame/gui/core/ugridlayout.h"

UGridLayout::UGridLayout(int16_t perLine, int16_t cellCount, int16_t cellWidth, int16_t cellHeight, int16_t order)
    : perLine_(perLine < 1 ? int16_t(1) : perLine), cellCount_(cellCount), cellWidth_(cellWidth),
      cellHeight_(cellHeight), order_(order)
{
}

URect& UGridLayout::getCellRect(URect& rect, int32_t index) const
{
    const int32_t i = static_cast<int16_t>(index); // the index's low 16 bits
    const int32_t line = i / perLine_;
    const int32_t place = i % perLine_;
    const int32_t left = (order_ == kColumnOrder ? line : place) * cellWidth_;
    const int32_t top = (order_ == kColumnOrder ? place : line) * cellHeight_;
    rect = URect(left, top, left + cellWidth_, top + cellHeight_);
    return rect;
}

URect& UGridLayout::getBounds(URect& rect) const
{
    rect = URect(0, 0, 0, 0);
    URect cell;
    for (int32_t i = 0; i < cellCount_; ++i)
        rect.join(getCellRect(cell, i));
    return rect;
}
