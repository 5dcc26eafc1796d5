// MSpline: the natural cubic spline through all points; MFramedSpline: the same, clamped into the
// y range.
#pragma once

#include <vector>

#include "engine/curves/minterpolator.h"

// Reference counted like every interpolator; the coefficients are derived by recalculate on the
// owner's thread and are valid until the points change.
class MSpline : public MInterpolator {
    OX_CLASS(MSpline, MInterpolator)
public:
    MSpline() = default;
    MSpline(const MSpline& other);
    MSpline& operator=(const MSpline& other);
    ~MSpline() override;

    // Room for pointCount − 1 intervals (coefficients only from 2 intervals on).
    void setSegmentCount(int32_t pointCount);
    int32_t getSegmentCount() const { return segmentCount; }
    void recalculate() override;
    double calcValue(double x) override;

protected:
    int32_t segmentCount = 0;
    // One block of 4 × segmentCount doubles: d, c, b, a, each segmentCount long.
    std::vector<double> coefficients;
    int32_t segment = 0;

private:
    double* d() { return coefficients.data(); }
    double* c() { return coefficients.data() + segmentCount; }
    double* b() { return coefficients.data() + 2 * segmentCount; }
    double* a() { return coefficients.data() + 3 * segmentCount; }
};

class MFramedSpline : public MSpline {
    OX_CLASS(MFramedSpline, MSpline)
public:
    MFramedSpline() = default;
    double calcValue(double x) override;
};
