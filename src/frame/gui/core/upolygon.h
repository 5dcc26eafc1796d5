// UPolygon: a growing list of int32 coordinate pairs with its bounding rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gui/core/urect.h"

// A value owned by the code that builds it; copied when a port maps it. Main thread.
class UPolygon : public CmObject {
    OX_CLASS(UPolygon, CmObject)
public:
    // The coordinates of 24 points, what most shapes need; the list grows beyond it.
    explicit UPolygon(int32_t capacity = 48) { coords_.reserve(capacity > 0 ? capacity : 0); }
    UPolygon(const UPolygon&) = default;
    UPolygon& operator=(const UPolygon&) = default;

    // Restarts the list with the point; the bounds keep every point added since construction.
    void moveTo(const UPoint& p);
    void lineTo(const UPoint& p);
    // A closed outline of five points, from the top left corner clockwise.
    void addRect(const URect& r);
    // Moves every point; the bounds stay as they are.
    void offset(int32_t dx, int32_t dy);
    void offset(const UPoint& delta) { offset(delta.x, delta.y); }
    int32_t* getCoords() { return coords_.data(); }
    const int32_t* getCoords() const { return coords_.data(); }
    // The number of int32 values, two per point.
    int32_t getCount() const { return static_cast<int32_t>(coords_.size()); }
    int32_t getPointCount() const { return getCount() / 2; }
    const URect& getBounds() const { return bounds_; }

    // The coordinate count (twice the points), then the coordinates; an odd count, or one beyond
    // what the stream still holds, is refused. The bounds are those of the points read.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    void widen(const UPoint& p);

    std::vector<int32_t> coords_;
    // Inverted until the first point replaces it.
    URect bounds_{32000, 32000, -32000, -32000};
};
