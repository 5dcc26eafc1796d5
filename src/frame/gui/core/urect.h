// URect: a rectangle of whole pixels with exclusive right and bottom edges, and its clipping,
// intersection and line-clipping operations.
#pragma once

#include <cstdint>

#include "frame/gui/core/upoint.h"

// A value held by whoever uses it; copied freely, never shared.
class URect : public CmObject {
    OX_CLASS(URect, CmObject)
public:
    URect() = default;
    URect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    URect(int32_t width, int32_t height) : right(width), bottom(height) {}
    URect(const UPoint& topLeft, const UPoint& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y)
    {
    }
    URect(const UPoint& topLeft, int32_t width, int32_t height)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + width), bottom(topLeft.y + height)
    {
    }
    URect(const URect&) = default;
    URect& operator=(const URect&) = default;

    int32_t getWidth() const { return right - left; }
    int32_t getHeight() const { return bottom - top; }
    UPoint getTopLeft() const { return UPoint(left, top); }

    void moveTo(const UPoint& point);
    void offset(int32_t dx, int32_t dy);
    void offset(const UPoint& d) { offset(d.x, d.y); }
    void inset(int32_t d) { inset(d, d); }
    void inset(int32_t dx, int32_t dy);
    bool pointInside(const UPoint& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    bool rectInside(const URect& o) const
    {
        return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
    }
    bool isEmpty() const { return left >= right || top >= bottom; }
    bool intersect(const URect& other);
    bool getIntersection(const URect& other, URect& out) const;
    bool join(const URect& other);
    bool overlaps(const URect& other) const { return overlapsHorizontally(other) && overlapsVertically(other); }
    bool overlapsHorizontally(const URect& other) const;
    bool overlapsVertically(const URect& other) const;
    bool moveInside(const URect& other);
    void center(const URect& other);
    bool subtract(const URect& other);
    UPoint clampPoint(const UPoint& point) const;
    int32_t getOutCode(const UPoint& p) const;
    bool lineInside(const UPoint& p1, const UPoint& p2) const { return pointInside(p1) && pointInside(p2); }
    bool clipLine(UPoint& p1, UPoint& p2) const;
    bool clipLine(UPoint p1, UPoint p2, UPoint& out1, UPoint& out2) const;
    bool isEqual(const URect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool isNotEqual(const URect& o) const { return !isEqual(o); }

    bool isEqual(const CmObject* other) const override;
    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
