// The rectangle value: containment, intersection, union, subtraction, line clipping and stored form.
#include "frame/gui/core/urect.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(URect, 0)

void URect::moveTo(const UPoint& point)
{
    const int32_t w = getWidth(), h = getHeight();
    left = point.x;
    top = point.y;
    right = left + w;
    bottom = top + h;
}

void URect::offset(int32_t dx, int32_t dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void URect::inset(int32_t dx, int32_t dy)
{
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
}

bool URect::intersect(const URect& o)
{
    left = std::max(left, o.left);
    top = std::max(top, o.top);
    right = std::min(right, o.right);
    bottom = std::min(bottom, o.bottom);
    if (bottom < top)
        bottom = top;
    if (right < left)
        right = left;
    return left < right && top < bottom;
}

bool URect::getIntersection(const URect& o, URect& out) const
{
    out = URect(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
    if (out.right >= out.left && out.bottom >= out.top)
        return true;
    out = URect();
    return false;
}

bool URect::join(const URect& o)
{
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
    return !isEmpty();
}

bool URect::overlapsHorizontally(const URect& o) const { return std::max(left, o.left) <= std::min(right, o.right); }
bool URect::overlapsVertically(const URect& o) const { return std::max(top, o.top) <= std::min(bottom, o.bottom); }

bool URect::moveInside(const URect& o)
{
    const int32_t w = getWidth(), h = getHeight();
    if (o.getWidth() < w || o.getHeight() < h)
        return false;
    if (left < o.left) {
        left = o.left;
        right = left + w;
    } else if (right > o.right) {
        right = o.right;
        left = right - w;
    }
    if (top < o.top) {
        top = o.top;
        bottom = top + h;
    } else if (bottom > o.bottom) {
        bottom = o.bottom;
        top = bottom - h;
    }
    return true;
}

void URect::center(const URect& o)
{
    const int32_t w = getWidth(), h = getHeight();
    left = o.left + (o.getWidth() - w) / 2;
    top = o.top + (o.getHeight() - h) / 2;
    right = left + w;
    bottom = top + h;
}

bool URect::subtract(const URect& o)
{
    if (o.rectInside(*this)) {
        *this = URect();
        return true;
    }
    URect cut(*this);
    cut.intersect(o);
    if (cut.isEmpty())
        return isEmpty();
    if (cut.getWidth() >= getWidth()) {
        if (cut.top > top)
            bottom = cut.top;
        else if (cut.bottom < bottom)
            top = cut.bottom;
    }
    if (cut.getHeight() >= getHeight()) {
        if (cut.left > left)
            right = cut.left;
        else if (cut.right < right)
            left = cut.right;
    }
    return isEmpty();
}

UPoint URect::clampPoint(const UPoint& point) const
{
    UPoint p(point);
    p.clamp(*this);
    return p;
}

int32_t URect::getOutCode(const UPoint& p) const
{
    int32_t code = 0;
    if (p.y > bottom)
        code += 1;
    if (p.y < top)
        code += 2;
    if (p.x > right)
        code += 4;
    if (p.x < left)
        code += 8;
    return code;
}

namespace {

// A double brought back to a coordinate, truncated toward zero and kept within 32 bits.
int32_t toCoordinate(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

} // namespace

bool URect::clipLine(UPoint& p1, UPoint& p2) const
{
    int32_t c1 = getOutCode(p1), c2 = getOutCode(p2);
    if (c1 == 0 && c2 == 0)
        return true;
    if (c1 & c2)
        return false;
    const bool vertical = p1.x == p2.x;
    const double m = vertical ? 0.0 : (static_cast<double>(p2.y) - p1.y) / (static_cast<double>(p2.x) - p1.x);
    const double b = p1.y - p1.x * m;
    // Truncation can move a clipped point back out; a few rounds settle any line that can be settled.
    for (int round = 0; round < 8 && !(c1 & c2); ++round) {
        UPoint& p = c1 ? p1 : p2;
        int32_t& c = c1 ? c1 : c2;
        if (c & 3) {
            p.y = (c & 1) ? bottom : top;
            // A horizontal line never has bit 1 or 2 here; a vertical one keeps its x.
            if (!vertical)
                p.x = toCoordinate((p.y - b) / m);
        } else {
            p.x = (c & 4) ? right : left;
            p.y = toCoordinate(b + m * p.x);
        }
        c = getOutCode(p);
        if (c1 == 0 && c2 == 0)
            return true;
    }
    return false;
}

bool URect::clipLine(UPoint p1, UPoint p2, UPoint& out1, UPoint& out2) const
{
    const bool inside = clipLine(p1, p2);
    out1 = p1;
    out2 = p2;
    return inside;
}

bool URect::isEqual(const CmObject* other) const
{
    return other && other->isKindOf<URect>() && isEqual(*static_cast<const URect*>(other));
}

void URect::dump(std::ostream& out) const
{
    out << std::setw(4) << left << std::setw(0) << ' ' << top << ' ' << right << ' ' << bottom << '\n';
}

// The stored order is top, left, bottom, right.
bool URect::readFrom(FArchive& archive)
{
    int32_t t = 0, l = 0, b = 0, r = 0;
    FStream* s = archive.stream;
    if (!s || !s->readInt32(&t) || !s->readInt32(&l) || !s->readInt32(&b) || !s->readInt32(&r)) {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    }
    *this = URect(l, t, r, b);
    return archive.error == 0;
}

bool URect::writeTo(FArchive& archive)
{
    FStream* s = archive.stream;
    return s && s->writeInt32(top) && s->writeInt32(left) && s->writeInt32(bottom) && s->writeInt32(right) &&
           archive.error == 0;
}
