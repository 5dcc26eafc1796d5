// UPolygon: a growing list of int32 coordinate pairs with its bounding rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gui/core/urect.h"

// A value owned by the code that builds it; copied when a port maps it. Main thread.
class UPolygon : public CmObject {
    OX_CLASS(UPolygon, CmObject)
public:
    explicit UPolygon(int32_t capacity = 16) { coords_.reserve(capacity > 0 ? capacity : 0); }
    UPolygon(const UPolygon&) = default;
    UPolygon& operator=(const UPolygon&) = default;

    void moveTo(const UPoint& p);
    void lineTo(const UPoint& p);
    int32_t* getCoords() { return coords_.data(); }
    const int32_t* getCoords() const { return coords_.data(); }
    // The number of int32 values, two per point.
    int32_t getCount() const { return static_cast<int32_t>(coords_.size()); }
    int32_t getPointCount() const { return getCount() / 2; }
    const URect& getBounds() const { return bounds_; }

    // The point count, then the pairs; a count beyond what the stream still holds is refused.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    std::vector<int32_t> coords_;
    URect bounds_;
};
