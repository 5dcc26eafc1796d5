// The numeric helpers.
#include "engine/curves/mnumeric.h"

#include <cmath>
#include <cstdlib>

double roundToNearest(double x) { return std::floor(x + 0.5); }
float roundToNearest(float x) { return std::floor(x + 0.5f); }

double gainToDb(double gain) { return gain <= 0.0 ? -1000.0 : 20.0 * std::log10(gain); }
double dbToGain(double db) { return std::pow(10.0, db * 0.05); }

double nearerOf(double a, double b, double target) { return std::fabs(a - target) <= std::fabs(b - target) ? a : b; }

int32_t nearerOf(int32_t a, int32_t b, int32_t target)
{
    // Distances in 64 bits: the difference of two 32-bit values does not always fit in 32.
    return std::abs(int64_t(a) - target) <= std::abs(int64_t(b) - target) ? a : b;
}

int64_t nearerOf(int64_t a, int64_t b, int64_t target)
{
    // Unsigned distances: no overflow for any pair of 64-bit values.
    auto distance = [](int64_t p, int64_t q) { return p > q ? uint64_t(p) - uint64_t(q) : uint64_t(q) - uint64_t(p); };
    return distance(a, target) <= distance(b, target) ? a : b;
}

bool isNearlyEqual(double a, double b, double tolerance) { return a == b || std::fabs(a - b) < tolerance; }

void lineThrough(double x1, double y1, double x2, double y2, double& slope, double& intercept)
{
    slope = (y2 - y1) / (x2 - x1);
    intercept = y1 - x1 * slope;
}
