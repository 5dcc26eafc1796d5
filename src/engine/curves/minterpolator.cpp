// The interpolator base: sorted point list, ranges, segment search and the stored forms.
#include "engine/curves/minterpolator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/curves/mnumeric.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(MInterpolator, 1)

namespace {
constexpr int64_t kStoredPointSize = 16; // x and y as doubles
constexpr int64_t kStoredRangesSize = 32;
} // namespace

MInterpolator::MInterpolator() { points.ownership = CmOwnership::kOwns; }

MInterpolator::MInterpolator(const MInterpolator& other)
    : FShared(other), points(other.points), xMin(other.xMin), xMax(other.xMax), yMin(other.yMin), yMax(other.yMax)
{
    points.ownership = CmOwnership::kOwns;
}

MInterpolator& MInterpolator::operator=(const MInterpolator& other)
{
    if (this != &other) {
        points = other.points;
        points.ownership = CmOwnership::kOwns;
        xMin = other.xMin;
        xMax = other.xMax;
        yMin = other.yMin;
        yMax = other.yMax;
    }
    return *this;
}

MInterpolator::~MInterpolator() = default;

int32_t MInterpolator::addPoint(const MPoint& point)
{
    const int32_t count = points.getCount();
    if (count == 0 || point.x < getPoint(0)->x) {
        points.insertAt(0, new MPoint(point.x, point.y));
        return 0;
    }
    for (int32_t k = count - 1; k >= 0; --k) {
        const double x = getPoint(k)->x;
        if (x == point.x)
            return -1;
        if (x < point.x) {
            points.insertAt(k + 1, new MPoint(point.x, point.y));
            return k + 1;
        }
    }
    return -1; // not reached: the first point lies below point.x
}

bool MInterpolator::setPointValue(const MPoint& point)
{
    for (int32_t i = 0; i < points.getCount(); ++i)
        if (getPoint(i)->x == point.x) {
            getPoint(i)->y = point.y;
            return true;
        }
    return false;
}

int32_t MInterpolator::movePoint(const MPoint& oldPoint, const MPoint& newPoint)
{
    for (int32_t i = 0; i < points.getCount(); ++i) {
        const MPoint* p = getPoint(i);
        if (p->x > oldPoint.x)
            break;
        if (p->x == oldPoint.x && p->y == oldPoint.y)
            return replacePoint(i, newPoint);
    }
    return -1;
}

int32_t MInterpolator::movePointAt(double x, const MPoint& newPoint)
{
    for (int32_t i = 0; i < points.getCount(); ++i) {
        const MPoint* p = getPoint(i);
        if (p->x > x)
            break;
        if (p->x == x)
            return replacePoint(i, newPoint);
    }
    return -1;
}

int32_t MInterpolator::replacePoint(int32_t index, const MPoint& newPoint)
{
    const MPoint* old = getPoint(index);
    if (!old)
        return -1;
    const MPoint saved(*old);
    points.removeAt(index);
    const int32_t at = addPoint(newPoint);
    if (at < 0) {
        addPoint(saved);
        return -1;
    }
    return at;
}

void MInterpolator::removeAllPoints() { points.removeAll(); }

void MInterpolator::copyPoints(const MInterpolator* other)
{
    if (!other || other == this)
        return;
    removeAllPoints();
    for (int32_t i = 0; i < other->getPointCount(); ++i)
        addPoint(*other->getPoint(i));
}

double MInterpolator::getValue(double x) { return calcValue(x); }

bool MInterpolator::setXRange(double newMin, double newMax)
{
    if ((newMin == xMin && newMax == xMax) || xMax - xMin == 0.0 || newMax - newMin == 0.0)
        return false;
    const double factor = (newMax - newMin) / (xMax - xMin);
    for (int32_t i = 0; i < points.getCount(); ++i) {
        MPoint* p = getPoint(i);
        p->x = (p->x - xMin) * factor + newMin;
    }
    xMin = newMin;
    xMax = newMax;
    return true;
}

bool MInterpolator::setYRange(double newMin, double newMax)
{
    if ((newMin == yMin && newMax == yMax) || yMax - yMin == 0.0 || newMax - newMin == 0.0)
        return false;
    const double factor = (newMax - newMin) / (yMax - yMin);
    for (int32_t i = 0; i < points.getCount(); ++i) {
        MPoint* p = getPoint(i);
        p->y = (p->y - yMin) * factor + newMin;
    }
    yMin = newMin;
    yMax = newMax;
    return true;
}

bool MInterpolator::offsetX(double dx)
{
    for (int32_t i = 0; i < points.getCount(); ++i)
        getPoint(i)->x += dx;
    return true;
}

bool MInterpolator::offsetY(double dy)
{
    for (int32_t i = 0; i < points.getCount(); ++i)
        getPoint(i)->y += dy;
    return true;
}

void MInterpolator::recalculate() { changed(1); }

bool MInterpolator::setRanges(double newXMin, double newXMax, double newYMin, double newYMax)
{
    const bool x = setXRange(newXMin, newXMax);
    const bool y = setYRange(newYMin, newYMax);
    return x || y;
}

bool MInterpolator::setRangesFrom(const MInterpolator& other)
{
    return setRanges(other.xMin, other.xMax, other.yMin, other.yMax);
}

bool MInterpolator::setSize(double xLength, double yLength)
{
    const bool x = setXLength(xLength);
    const bool y = setYLength(yLength);
    return x || y;
}

bool MInterpolator::offset(double dx, double dy) { return offsetX(dx) && offsetY(dy); }

void MInterpolator::fitRangesToPoints()
{
    const double largest = std::numeric_limits<double>::max();
    xMin = yMin = largest;
    xMax = yMax = -largest;
    for (int32_t i = 0; i < points.getCount(); ++i) {
        const MPoint* p = getPoint(i);
        xMin = std::min(xMin, p->x);
        xMax = std::max(xMax, p->x);
        yMin = std::min(yMin, p->y);
        yMax = std::max(yMax, p->y);
    }
}

bool MInterpolator::isRising() const
{
    const int32_t count = points.getCount();
    return count >= 2 && getPoint(0)->y < getPoint(count - 1)->y;
}

int32_t MInterpolator::flipVertical()
{
    const int32_t count = points.getCount();
    if (count < 2)
        return count;
    for (int32_t i = 0; i < count; ++i) {
        MPoint* p = getPoint(i);
        p->y = yMax - p->y + yMin;
    }
    return count;
}

void MInterpolator::flipHorizontal()
{
    const int32_t count = points.getCount();
    if (count < 2)
        return;
    // The same point objects, mirrored and put back in ascending x.
    std::vector<CmObject*> mirrored;
    for (int32_t i = 0; i < count; ++i) {
        MPoint* p = getPoint(i);
        p->x = xMax - p->x + xMin;
        mirrored.push_back(p);
    }
    points.ownership = CmOwnership::kNone;
    points.removeAll();
    for (auto it = mirrored.rbegin(); it != mirrored.rend(); ++it)
        points.add(*it);
    points.ownership = CmOwnership::kOwns;
}

int32_t MInterpolator::flipBoth()
{
    flipHorizontal();
    return flipVertical();
}

bool MInterpolator::findSegment(double x, int32_t& cursor) const
{
    const int32_t count = points.getCount();
    if (count == 0)
        return false;
    cursor = std::clamp(cursor, 0, count - 1);
    if (count == 1 || getPoint(cursor)->x == x)
        return true;
    if (x < getPoint(cursor)->x) {
        while (cursor > 0 && x < getPoint(cursor)->x)
            --cursor;
    } else if (x > getPoint(count - 1)->x) {
        cursor = count - 1;
    } else {
        while (cursor + 1 < count && x > getPoint(cursor + 1)->x)
            ++cursor;
    }
    return true;
}

bool MInterpolator::isEqual(const CmObject* other) const
{
    if (!other || &other->getClass() != &getClass())
        return false;
    const auto* that = static_cast<const MInterpolator*>(other);
    const int32_t count = points.getCount();
    if (that->getPointCount() != count)
        return false;
    const double xTolerance = (xMax - xMin) * 1e-10;
    const double yTolerance = (yMax - yMin) * 1e-10;
    for (int32_t i = 0; i < count; ++i) {
        const MPoint* a = getPoint(i);
        const MPoint* b = that->getPoint(i);
        if (!isNearlyEqual(a->x, b->x, xTolerance) || !isNearlyEqual(a->y, b->y, yTolerance))
            return false;
    }
    return true;
}

bool MInterpolator::takeStoredPoints(CmArray& stored, bool append)
{
    // Stored data should already be in ascending x; sort it if it is not, but never keep two points
    // of the same x (the curve would be ambiguous) or an x that is not a number: refuse the read.
    std::vector<MPoint*> all;
    for (int32_t i = 0; append && i < points.getCount(); ++i)
        all.push_back(getPoint(i));
    for (int32_t i = 0; i < stored.getCount(); ++i) {
        auto* p = static_cast<MPoint*>(stored.at(i));
        if (std::isnan(p->x))
            return false;
        all.push_back(p);
    }
    std::stable_sort(all.begin(), all.end(), [](const MPoint* a, const MPoint* b) { return a->x < b->x; });
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i]->x == all[i - 1]->x)
            return false;
    if (append) {
        points.ownership = CmOwnership::kNone; // the points stay alive: they are in `all`
        points.removeAll();
        points.ownership = CmOwnership::kOwns;
    } else {
        removeAllPoints();
    }
    stored.ownership = CmOwnership::kNone; // handed over to our list
    stored.removeAll();
    for (MPoint* p : all)
        points.add(p);
    return true;
}

bool MInterpolator::readFrom(FArchive& archive)
{
    FStream& in = *archive.stream;
    int32_t count = 0;
    if (!in.readInt32(&count) || count < 0 || count * kStoredPointSize + kStoredRangesSize > fBytesLeft(in))
        return false;
    CmArray stored(0, 20);
    stored.ownership = CmOwnership::kOwns;
    for (int32_t i = 0; i < count; ++i) {
        auto* p = new MPoint;
        stored.add(p);
        if (!p->readFromStream(in))
            return false;
    }
    double ranges[4];
    for (double& value : ranges)
        if (!in.readDouble(&value))
            return false;
    if (archive.error != 0 || !takeStoredPoints(stored, false))
        return false;
    xMin = ranges[0];
    xMax = ranges[1];
    yMin = ranges[2];
    yMax = ranges[3];
    recalculate();
    return true;
}

bool MInterpolator::writeTo(FArchive& archive)
{
    FStream& out = *archive.stream;
    bool ok = out.writeInt32(points.getCount());
    for (int32_t i = 0; ok && i < points.getCount(); ++i)
        ok = getPoint(i)->writeToStream(out);
    ok = ok && out.writeDouble(xMin) && out.writeDouble(xMax) && out.writeDouble(yMin) && out.writeDouble(yMax);
    return ok && archive.error == 0;
}

bool MInterpolator::store(FAttributes& attributes)
{
    for (int32_t i = 0; i < points.getCount(); ++i)
        attributes.appendObjectState("Points", *getPoint(i));
    attributes.setFloat("XMin", xMin);
    attributes.setFloat("XMax", xMax);
    attributes.setFloat("YMin", yMin);
    attributes.setFloat("YMax", yMax);
    return true;
}

bool MInterpolator::restore(FAttributes& attributes)
{
    CmArray stored(0, 20);
    stored.ownership = CmOwnership::kOwns;
    for (;;) {
        auto* p = new MPoint;
        if (!attributes.getNextObjectState("Points", *p)) {
            delete p;
            break;
        }
        stored.add(p);
    }
    if (!takeStoredPoints(stored, true))
        return false;
    attributes.getDouble("XMin", &xMin);
    attributes.getDouble("XMax", &xMax);
    attributes.getDouble("YMin", &yMin);
    attributes.getDouble("YMax", &yMax);
    return true;
}
