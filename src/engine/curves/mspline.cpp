// Natural cubic spline coefficients (closed form for three points, tridiagonal solution for more)
// and their evaluation.
#include "engine/curves/mspline.h"

#include "engine/curves/mnumeric.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MSpline, 1)
OX_REGISTER_CLASS(MFramedSpline, 1)

MSpline::MSpline(const MSpline& other)
    : MInterpolator(other), segmentCount(other.segmentCount), coefficients(other.coefficients)
{
}

MSpline& MSpline::operator=(const MSpline& other)
{
    if (this != &other) {
        MInterpolator::operator=(other);
        segmentCount = other.segmentCount;
        coefficients = other.coefficients;
        segment = 0;
    }
    return *this;
}

MSpline::~MSpline() { setSegmentCount(0); }

void MSpline::setSegmentCount(int32_t pointCount)
{
    const int32_t count = pointCount > 0 ? pointCount - 1 : 0;
    if (count == segmentCount)
        return;
    segmentCount = count;
    coefficients.clear();
    if (segmentCount >= 2)
        coefficients.assign(size_t(4) * size_t(segmentCount), 0.0);
}

void MSpline::recalculate()
{
    setSegmentCount(getPointCount());
    if (segmentCount > 1) {
        segment = 0;
        const int32_t n = segmentCount;
        std::vector<double> x(size_t(n) + 1), y(size_t(n) + 1);
        for (int32_t i = 0; i <= n; ++i) {
            x[size_t(i)] = getPoint(i)->x;
            y[size_t(i)] = getPoint(i)->y;
        }
        // Second derivatives M0 … Mn, natural ends.
        std::vector<double> m(size_t(n) + 1, 0.0);
        std::vector<double> h(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            h[size_t(i)] = x[size_t(i) + 1] - x[size_t(i)];
        if (n == 2) {
            const double c1 = (3.0 / h[1] * (y[2] - y[1]) - 3.0 / h[0] * (y[1] - y[0])) / (2.0 * (x[2] - x[0]));
            m[1] = 2.0 * c1;
        } else {
            const auto size = static_cast<size_t>(n);
            std::vector<double> u(size), z(size), l(size);
            u[1] = 2.0 * (h[0] + h[1]);
            z[1] = 6.0 / h[1] * (y[2] - y[1]) - 6.0 / h[0] * (y[1] - y[0]);
            for (int32_t i = 1; i <= n - 2; ++i) {
                const size_t k = size_t(i);
                l[k] = h[k] / u[k];
                u[k + 1] = 2.0 * (h[k] + h[k + 1]) - l[k] * h[k];
                const double r = 6.0 / h[k + 1] * (y[k + 2] - y[k + 1]) - 6.0 / h[k] * (y[k + 1] - y[k]);
                z[k + 1] = r - l[k] * z[k];
            }
            m[size_t(n) - 1] = z[size_t(n) - 1] / u[size_t(n) - 1];
            for (int32_t i = n - 2; i >= 1; --i) {
                const size_t k = size_t(i);
                m[k] = (z[k] - h[k] * m[k + 1]) / u[k];
            }
        }
        for (int32_t i = 0; i < n; ++i) {
            const size_t k = size_t(i);
            a()[i] = y[k];
            b()[i] = (y[k + 1] - y[k]) / h[k] - h[k] / 6.0 * (2.0 * m[k] + m[k + 1]);
            c()[i] = m[k] / 2.0;
            d()[i] = (m[k + 1] - m[k]) / (6.0 * h[k]);
        }
    }
    MInterpolator::recalculate();
}

double MSpline::calcValue(double x)
{
    if (segmentCount <= 0)
        return x;
    if (segmentCount == 1) {
        // The straight line through the first two points (x itself if they are gone).
        if (getPointCount() < 2)
            return x;
        const MPoint* p = getPoint(0);
        const MPoint* q = getPoint(1);
        double slope, intercept;
        lineThrough(p->x, p->y, q->x, q->y, slope, intercept);
        return slope * x + intercept;
    }
    const int32_t count = getPointCount();
    if (count > 0 && x > getPoint(count - 1)->x)
        segment = segmentCount - 1;
    else if (!findSegment(x, segment))
        return 0.0;
    // The cursor may stand on the last point (x exactly there): that is the end of the last interval.
    if (segment > segmentCount - 1)
        segment = segmentCount - 1;
    const MPoint* start = getPoint(segment);
    if (!start) // points removed since the last recalculate
        return x;
    const double t = x - start->x;
    return ((d()[segment] * t + c()[segment]) * t + b()[segment]) * t + a()[segment];
}

double MFramedSpline::calcValue(double x)
{
    const double v = MSpline::calcValue(x);
    if (v < yMin)
        return yMin;
    if (v > yMax)
        return yMax;
    return v;
}
