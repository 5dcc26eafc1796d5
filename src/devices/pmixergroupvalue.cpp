// The group value's scale axis and its two saved forms.
#include "devices/pmixergroupvalue.h"

#include <algorithm>
#include <cmath>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PMixerGroupValue, 0)

double PMixerGroupValue::scaleOf(int32_t value) const
{
    const int32_t width = axisWidth();
    if (width == 0)
        return 0.0;
    return (double(value) - getMin() + tenth()) / double(width);
}

int32_t PMixerGroupValue::valueOfScale(double scale) const
{
    const int32_t width = axisWidth();
    if (width == 0 || !std::isfinite(scale))
        return getMin();
    const double place = double(width) * scale + getMin() - tenth();
    // Clamped as a real number first: a far scale must not overflow the integer.
    return int32_t(std::clamp(place, double(getMin()), double(getMax())));
}

void PMixerGroupValue::setValue(int32_t value)
{
    value = clamp(value);
    if (value == value_)
        return;
    value_ = value;
    scale_ = scaleOf(value);
    changed(1);
}

void PMixerGroupValue::setScale(double scale)
{
    if (!std::isfinite(scale))
        return;
    scale_ = scale;
    value_ = valueOfScale(scale);
    changed(1);
}

bool PMixerGroupValue::acceptable(int64_t value, double scale, double ratio) const
{
    // A scale may lie beyond the axis's ends (a member pushed past its range by the group keeps
    // its place), so only numbers that are not numbers are refused there.
    return std::isfinite(scale) && std::isfinite(ratio) && value >= getMin() && value <= getMax();
}

void PMixerGroupValue::take(int32_t value, double scale, double ratio)
{
    scale_ = scale;
    ratio_ = ratio;
    setValue(value);
}

bool PMixerGroupValue::readFrom(FArchive& archive)
{
    int32_t value = 0;
    double scale = 0.0;
    double ratio = 0.0;
    if (!archive.stream || !archive.stream->readInt32(&value) || !archive.stream->readDouble(&scale) ||
        !archive.stream->readDouble(&ratio) || !acceptable(value, scale, ratio))
        return false;
    take(value, scale, ratio);
    return true;
}

bool PMixerGroupValue::writeTo(FArchive& archive)
{
    return archive.stream && archive.stream->writeInt32(value_) && archive.stream->writeDouble(scale_) &&
           archive.stream->writeDouble(ratio_) && archive.error == 0;
}

bool PMixerGroupValue::store(FAttributes& attributes)
{
    return attributes.setInt64("Value", value_) && attributes.setFloat("Scale", scale_) &&
           attributes.setFloat("Ratio", ratio_);
}

bool PMixerGroupValue::restore(FAttributes& attributes)
{
    int64_t value = value_;
    double scale = scale_;
    double ratio = ratio_;
    (void)attributes.getInt64("Value", &value);
    (void)attributes.getDouble("Scale", &scale);
    (void)attributes.getDouble("Ratio", &ratio);
    if (!acceptable(value, scale, ratio))
        return false;
    take(int32_t(value), scale, ratio);
    return true;
}
