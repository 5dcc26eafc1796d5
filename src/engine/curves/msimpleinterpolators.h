// The simple interpolator kinds: constant, linear, step, power and equal power.
#pragma once

#include "engine/curves/minterpolator.h"

// Each class: reference counted like its base, owned and used as the base says.

// The same value everywhere.
class MConstantInterpolator : public MInterpolator {
    OX_CLASS(MConstantInterpolator, MInterpolator)
public:
    explicit MConstantInterpolator(double value = 0.0) : value(value) {}
    double calcValue(double x) override;
    double value;
};

// Straight lines between the points, continued beyond the first and the last.
class MLinearInterpolator : public MInterpolator {
    OX_CLASS(MLinearInterpolator, MInterpolator)
public:
    MLinearInterpolator() = default;
    double calcValue(double x) override;
    void recalculate() override;
    void removeAllPoints() override;

protected:
    int32_t segment = 0; // search cursor
};

// The y of the point at or before x (the first point's y left of it).
class MStepInterpolator : public MInterpolator {
    OX_CLASS(MStepInterpolator, MInterpolator)
public:
    MStepInterpolator() = default;
    double calcValue(double x) override;
    void recalculate() override;

protected:
    int32_t segment = 0;
};

// A power curve between the corners of the range rectangle, bent through the middle one of
// exactly three points.
class MPowerInterpolator : public MInterpolator {
    OX_CLASS(MPowerInterpolator, MInterpolator)
public:
    MPowerInterpolator() = default;
    double calcValue(double x) override;
    void recalculate() override;
    double getExponent() const { return exponent; }
    bool isFalling() const { return falling; }

protected:
    double exponent = 0.0;
    bool falling = false;
};

// The crossfade editor's power curve whose middle point keeps the level √½.
class MEqualPowerInterpolator : public MPowerInterpolator {
    OX_CLASS(MEqualPowerInterpolator, MPowerInterpolator)
public:
    MEqualPowerInterpolator() = default;
    void recalculate() override;
};
