// Evaluation and parameters of the periodic and parabola interpolators.
#include "engine/curves/mwaveinterpolators.h"

#include <cmath>
#include <cstdint>

#include "engine/curves/mnumeric.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MWaveInterpolator, 1)
OX_REGISTER_CLASS(MSineInterpolator, 1)
OX_REGISTER_CLASS(MTriangleInterpolator, 1)
OX_REGISTER_CLASS(MSquareInterpolator, 1)
OX_REGISTER_CLASS(MParabolaInterpolator, 1)

namespace {

// Truncation toward zero to a 32-bit integer, saturated where the quotient does not fit.
double truncated(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return std::trunc(value);
    return double(int32_t(value));
}

} // namespace

bool MWaveInterpolator::deriveAmplitude()
{
    if (getPointCount() != 2)
        return false;
    if (period == 0.0)
        period = 80.0;
    amplitude = std::fabs(getPoint(0)->y - getPoint(1)->y);
    return true;
}

void MWaveInterpolator::recalculate()
{
    if (deriveAmplitude())
        changed(1);
}

void MWaveInterpolator::scale(double factor)
{
    period *= factor;
    phase *= factor;
}

void MWaveInterpolator::shift(double delta) { phase += delta; }

void MWaveInterpolator::setPeriod(double newPeriod)
{
    if (newPeriod <= 0.0)
        return;
    if (period > 0.0)
        phase = newPeriod * (phase / period);
    period = newPeriod;
}

void MWaveInterpolator::setDuty(double newDuty)
{
    duty = newDuty;
    recalculate();
}

void MSineInterpolator::recalculate() { MWaveInterpolator::recalculate(); }

double MSineInterpolator::calcValue(double x)
{
    if (period == 0.0 || getPointCount() == 0)
        return 0.0;
    return amplitude * std::sin((x - getPoint(0)->x + phase) / period * 6.283185307);
}

void MTriangleInterpolator::recalculate()
{
    if (!deriveAmplitude())
        return;
    if (duty > 0.0001)
        lineThrough(0.0, 0.0, duty * period, amplitude, riseSlope, riseIntercept);
    else
        riseSlope = riseIntercept = 0.0;
    if (duty * period != period)
        lineThrough(duty * period, amplitude, period, 0.0, fallSlope, fallIntercept);
    else
        fallSlope = fallIntercept = 0.0; // a duty of 1 has no falling part
    changed(1);
}

void MTriangleInterpolator::scale(double factor)
{
    MWaveInterpolator::scale(factor);
    recalculate();
}

void MTriangleInterpolator::shift(double delta)
{
    MWaveInterpolator::shift(delta);
    recalculate();
}

void MTriangleInterpolator::setPeriod(double newPeriod)
{
    // From a period of 0 there is no phase to carry over.
    phase = period != 0.0 ? phase / period * newPeriod : 0.0;
    period = newPeriod;
    recalculate();
}

double MTriangleInterpolator::calcValue(double x)
{
    if (period == 0.0 || getPointCount() == 0)
        return 0.0;
    const double p = x - getPoint(0)->x + phase;
    double q = p - period * truncated(p / period);
    if (q < 0)
        q += period;
    if (q / period > duty)
        return q * fallSlope + fallIntercept;
    return q * riseSlope + riseIntercept;
}

double MSquareInterpolator::calcValue(double x)
{
    if (period == 0.0 || getPointCount() == 0)
        return 0.0;
    const double p = (x - getPoint(0)->x + phase) / period;
    const double f = p - truncated(p);
    if ((f >= 0 && f >= duty) || (f < 0 && f >= -duty))
        return -amplitude;
    return amplitude;
}

void MParabolaInterpolator::recalculate()
{
    const int32_t count = getPointCount();
    if (count == 1) {
        coefficient = 1.0;
        changed(1);
        return;
    }
    if (count != 2)
        return;
    const MPoint* p0 = getPoint(0);
    const MPoint* p1 = getPoint(1);
    const double w = std::fabs(p1->x - p0->x);
    if (w == 0.0)
        return;
    if (inverse == (exponent > 1.0) && exponent != 0.0)
        exponent = 1.0 / exponent;
    coefficient = std::fabs(p1->y - p0->y) / std::pow(w, exponent);
    if (p1->x < p0->x)
        coefficient = -coefficient;
    changed(1);
}

double MParabolaInterpolator::calcValue(double x)
{
    if (getPointCount() == 0)
        return 0.0;
    return std::pow(std::fabs(x - getPoint(0)->x), exponent) * coefficient;
}

void MParabolaInterpolator::setInverse(bool flag)
{
    if (flag == inverse)
        return;
    inverse = flag;
    recalculate();
}

void MParabolaInterpolator::setExponent(double newExponent)
{
    exponent = newExponent;
    recalculate();
}
