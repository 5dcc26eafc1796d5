// UPoint: a position in whole pixels, y growing downward.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class URect;
class FStream;

// A value held by whoever uses it; copied freely, never shared.
class UPoint : public CmObject {
    OX_CLASS(UPoint, CmObject)
public:
    UPoint() = default;
    UPoint(int32_t x, int32_t y) : x(x), y(y) {}
    UPoint(const UPoint&) = default;
    UPoint& operator=(const UPoint&) = default;

    // Offsets add and subtract component by component.
    UPoint& operator+=(const UPoint& offset)
    {
        x += offset.x;
        y += offset.y;
        return *this;
    }
    UPoint& operator-=(const UPoint& offset)
    {
        x -= offset.x;
        y -= offset.y;
        return *this;
    }
    friend UPoint operator+(UPoint point, const UPoint& offset) { return point += offset; }
    friend UPoint operator-(UPoint point, const UPoint& offset) { return point -= offset; }

    // Into the rectangle with its right and bottom edges reachable.
    void clamp(const URect& rect);
    bool isInside(const URect& rect) const;
    double distance(const UPoint& other) const;
    // atan2 of the slope towards the other point, in radians (equal x gives ±pi/2, equal points 0).
    double angle(const UPoint& other) const;

    bool isEqual(const CmObject* other) const override;
    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    bool readFromStream(FStream& stream);
    bool writeToStream(FStream& stream) const;

    int32_t x = 0;
    int32_t y = 0;
};
