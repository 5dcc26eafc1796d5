// UTransform2D: the origin offset and whole-number scale that a draw port maps coordinates with.
#pragma once

#include <cstdint>

#include "frame/gui/core/urect.h"

// A value held by its port; copied freely. Main thread.
class UTransform2D : public CmObject {
    OX_CLASS(UTransform2D, CmObject)
public:
    UTransform2D() = default;
    explicit UTransform2D(const UPoint& offset) : offsetX(offset.x), offsetY(offset.y) {}
    UTransform2D(const UTransform2D&) = default;
    UTransform2D& operator=(const UTransform2D&) = default;

    void translate(const UPoint& d)
    {
        offsetX += d.x;
        offsetY += d.y;
    }
    void scaleBy(const UPoint& f)
    {
        scaleX *= f.x;
        scaleY *= f.y;
    }
    void reset() { *this = UTransform2D(); }

    void apply(UPoint& p) const;
    void apply(URect& r) const;
    void apply(int32_t& x, int32_t& y) const;
    // Division truncates toward zero; a factor of 0 leaves the coordinate as it is.
    void inverse(UPoint& p) const;
    void inverse(URect& r) const;

    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t scaleX = 1;
    int32_t scaleY = 1;
};
