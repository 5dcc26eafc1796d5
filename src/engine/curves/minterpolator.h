// MInterpolator: the base of the curves y = f(x) over control points kept in ascending x, with an
// x range and a y range, their rescaling, flipping and stored forms.
#pragma once

#include <cstdint>

#include "collect/cmarray.h"
#include "engine/curves/mpoint.h"
#include "frame/base/cmobject.h"

// Reference counted (FShared): created by its owner (a fade, an editor, a process, a tool) or by
// class name, shared by retaining; lives on the main thread or on the one worker that renders
// with it. Changes of points or ranges are signalled only by recalculate.
class MInterpolator : public FShared {
    OX_ABSTRACT_CLASS(MInterpolator, FShared)
public:
    MInterpolator();
    MInterpolator(const MInterpolator& other);
    MInterpolator& operator=(const MInterpolator& other);
    ~MInterpolator() override;

    // Same class, same number of points, each coordinate equal within 1e-10 of this object's range.
    bool isEqual(const CmObject* other) const override;
    // Point count (32-bit), x and y of every point, then xMin, xMax, yMin, yMax.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // The list "Points" of point states, then "XMin", "XMax", "YMin", "YMax".
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // Inserts a copy in x order: its index, or −1 when a point already has that x.
    virtual int32_t addPoint(const MPoint& point);
    virtual bool setPointValue(const MPoint& point);
    virtual int32_t movePoint(const MPoint& oldPoint, const MPoint& newPoint);
    virtual int32_t movePointAt(double x, const MPoint& newPoint);
    // −1 and the list as before when the index is empty or the new x is taken.
    virtual int32_t replacePoint(int32_t index, const MPoint& newPoint);
    virtual void removeAllPoints();
    virtual void copyPoints(const MInterpolator* other);
    virtual double getValue(double x);
    virtual bool setXRange(double newMin, double newMax);
    virtual bool setYRange(double newMin, double newMax);
    virtual bool offsetX(double dx);
    virtual bool offsetY(double dy);
    virtual double getXMin() const { return xMin; }
    virtual double getXMax() const { return xMax; }
    virtual double getYMin() const { return yMin; }
    virtual double getYMax() const { return yMax; }
    virtual double calcValue(double x) = 0;
    // Recomputes what a subclass derives from its points, then signals changed (1).
    virtual void recalculate();

    int32_t getPointCount() const { return points.getCount(); }
    // Null out of range; the point stays the interpolator's.
    MPoint* getPoint(int32_t index) const { return static_cast<MPoint*>(points.at(index)); }
    bool setRanges(double newXMin, double newXMax, double newYMin, double newYMax);
    bool setRangesFrom(const MInterpolator& other);
    bool setXLength(double length) { return setXRange(xMin, xMin + length); }
    bool setYLength(double length) { return setYRange(yMin, yMin + length); }
    bool setSize(double xLength, double yLength);
    bool offset(double dx, double dy);
    void fitRangesToPoints();
    bool isRising() const;
    int32_t flipVertical();
    void flipHorizontal();
    int32_t flipBoth();
    // Moves the cursor to the point at or before x (0 below the first point); false with no points.
    bool findSegment(double x, int32_t& cursor) const;

protected:
    CmArray points{0, 20}; // owns its MPoints (mode 1)
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;

private:
    // Puts stored points into the list (after the present ones with append, else in their place)
    // in x order; false, the list unchanged, when an x repeats or is not a number.
    bool takeStoredPoints(CmArray& stored, bool append);
};
