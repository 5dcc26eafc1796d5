// PMixerGroupValue: an integer value (a fader) that moves in proportion with the same value of the
// other channels of its group: beside its integer it keeps its place on a scale axis and its share
// (ratio) of the group's common position.
#pragma once

#include <cstdint>

#include "frame/values/uvalue.h"

// Shared like every value; its channel owns it. Main thread.
//
// The scale axis of a value with range min..max puts zero a tenth of the range (d, in whole
// numbers) below the minimum: scale(v) = (v - min + d) / (min - max + d), and the integer of a
// scale s is the clamped whole part of (min - max + d) * s + min - d. A range without width has no
// axis: its scale is 0 and it stays at its minimum.
class PMixerGroupValue : public UIntValue {
    OX_CLASS(PMixerGroupValue, UIntValue)
public:
    PMixerGroupValue() : PMixerGroupValue(0, 1) {}
    PMixerGroupValue(int32_t min, int32_t max) : UIntValue(min, max) {}

    // Stores a changed value and its scale; dependents hear of a change.
    void setValue(int32_t value) override;
    // Moves to the integer of the scale; dependents hear even when the integer stays. A scale
    // that is not a finite number is ignored.
    void setScale(double scale);
    double getScale() const { return scale_; }
    void setRatio(double ratio) { ratio_ = ratio; }
    double getRatio() const { return ratio_; }
    void scaleBy(double factor) { setScale(scale_ * factor); }

    double scaleOf(int32_t value) const;
    int32_t valueOfScale(double scale) const;
    // Whether the range has an axis (it is wider than nothing).
    bool hasAxis() const { return axisWidth() != 0; }

    // Value (32-bit), scale and ratio. A damaged or impossible record (a scale or ratio that is
    // not a finite number, a value outside the range) leaves the value as it was and answers false.
    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    // "Value", "Scale" and "Ratio"; each missing one is left as it is, an impossible one refuses
    // the whole set as readFrom does.
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

private:
    int32_t tenth() const { return (getMax() - getMin()) / 10; }
    // min - max + d: the axis's unit, negative for a range wider than 10, 0 without a range.
    int32_t axisWidth() const { return getMin() - getMax() + tenth(); }
    // Whether a loaded record may be taken.
    bool acceptable(int64_t value, double scale, double ratio) const;
    void take(int32_t value, double scale, double ratio);

    double scale_ = 0.0;
    double ratio_ = 1.0;
};
