// Evaluation of the simple interpolator kinds.
#include "engine/curves/msimpleinterpolators.h"

#include <algorithm>
#include <cmath>

#include "engine/curves/mnumeric.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MConstantInterpolator, 1)
OX_REGISTER_CLASS(MLinearInterpolator, 1)
OX_REGISTER_CLASS(MStepInterpolator, 1)
OX_REGISTER_CLASS(MPowerInterpolator, 1)
OX_REGISTER_CLASS(MEqualPowerInterpolator, 1)

double MConstantInterpolator::calcValue(double) { return value; }

double MLinearInterpolator::calcValue(double x)
{
    if (!findSegment(x, segment))
        return 0.0;
    const int32_t count = getPointCount();
    if (count == 1)
        return getPoint(0)->y;
    if (segment == count - 1)
        --segment;
    const MPoint* a = getPoint(segment);
    const MPoint* b = getPoint(segment + 1);
    double slope, intercept;
    lineThrough(a->x, a->y, b->x, b->y, slope, intercept);
    return slope * x + intercept;
}

void MLinearInterpolator::recalculate()
{
    segment = 0;
    MInterpolator::recalculate();
}

void MLinearInterpolator::removeAllPoints()
{
    segment = 0;
    MInterpolator::removeAllPoints();
}

double MStepInterpolator::calcValue(double x)
{
    if (!findSegment(x, segment))
        return 0.0;
    return getPoint(segment)->y;
}

void MStepInterpolator::recalculate()
{
    segment = 0;
    MInterpolator::recalculate();
}

void MPowerInterpolator::recalculate()
{
    if (getPointCount() != 3)
        return;
    const MPoint* first = getPoint(0);
    const MPoint* middle = getPoint(1);
    const MPoint* last = getPoint(2);
    falling = first->y > last->y;
    const double b = (middle->y - yMin) / (yMax - yMin);
    const double d = (middle->x - xMin) / (xMax - xMin);
    const double e = falling ? std::log(b) / std::log(1.0 - d) : std::log(b) / std::log(d);
    // A middle point on an edge of the rectangle (or a flat range) bends nothing: a straight line.
    exponent = (std::isfinite(e) && e > 0.0) ? e : 1.0;
    changed(1);
}

double MPowerInterpolator::calcValue(double x)
{
    const double u = (x - xMin) / (xMax - xMin);
    // Beyond the end where the curve reaches yMin the base would be negative: it stays at yMin.
    const double base = std::max(0.0, falling ? 1.0 - u : u);
    return yMin + std::pow(base, exponent) * (yMax - yMin);
}

void MEqualPowerInterpolator::recalculate()
{
    if (getPointCount() == 3)
        getPoint(1)->y = yMin + (yMax - yMin) * std::sqrt(0.5);
    MPowerInterpolator::recalculate();
}
