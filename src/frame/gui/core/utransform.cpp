// The identity value transform.
#include "frame/gui/core/utransform.h"

#include <cmath>
#include <limits>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UTransform, 0)

float UTransform::transformFloat(float value)
{
    // Values beyond the integer range (and NaN) would be undefined to convert: they are held at the ends.
    const float limit = 2147483520.0f; // the largest float below 2^31
    const float v = std::isnan(value) ? 0.0f : std::fmax(-limit, std::fmin(limit, value));
    return static_cast<float>(transformInt(static_cast<int32_t>(v)));
}
