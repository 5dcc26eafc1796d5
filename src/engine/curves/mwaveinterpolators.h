// The periodic interpolators (sine, triangle, square) that turn two points into a repeating shape,
// and the parabola interpolator that turns them into a power curve.
#pragma once

#include "engine/curves/minterpolator.h"

// Each class: reference counted like its base; owned by the drawing tool that uses it, on the main
// thread.

// Amplitude from the two points; period, phase (in x units) and duty are parameters.
class MWaveInterpolator : public MInterpolator {
    OX_ABSTRACT_CLASS(MWaveInterpolator, MInterpolator)
public:
    MWaveInterpolator() = default;
    void recalculate() override;

    virtual void scale(double factor);
    virtual void shift(double delta);
    virtual void setPeriod(double newPeriod);
    void setDuty(double newDuty);

    double getAmplitude() const { return amplitude; }
    double getPeriod() const { return period; }
    double getPhase() const { return phase; }
    double getDuty() const { return duty; }

protected:
    // Steps shared by the waves' recalculate: false (nothing done) unless there are two points.
    bool deriveAmplitude();

    double amplitude = 0.0;
    double period = 1.0;
    double phase = 0.0;
    double duty = 0.5;
};

class MSineInterpolator : public MWaveInterpolator {
    OX_CLASS(MSineInterpolator, MWaveInterpolator)
public:
    MSineInterpolator() = default;
    double calcValue(double x) override;
    void recalculate() override;
};

class MTriangleInterpolator : public MWaveInterpolator {
    OX_CLASS(MTriangleInterpolator, MWaveInterpolator)
public:
    MTriangleInterpolator() = default;
    double calcValue(double x) override;
    void recalculate() override;
    void scale(double factor) override;
    void shift(double delta) override;
    void setPeriod(double newPeriod) override;

protected:
    double riseSlope = 0.0;
    double riseIntercept = 0.0;
    double fallSlope = 0.0;
    double fallIntercept = 0.0;
};

class MSquareInterpolator : public MWaveInterpolator {
    OX_CLASS(MSquareInterpolator, MWaveInterpolator)
public:
    MSquareInterpolator() = default;
    double calcValue(double x) override;
};

// |x − x0|^exponent × coefficient, the coefficient fitted through the second point.
class MParabolaInterpolator : public MInterpolator {
    OX_CLASS(MParabolaInterpolator, MInterpolator)
public:
    MParabolaInterpolator() = default;
    double calcValue(double x) override;
    void recalculate() override;
    void setInverse(bool flag);
    void setExponent(double newExponent);

    double getCoefficient() const { return coefficient; }
    double getExponent() const { return exponent; }
    bool isInverse() const { return inverse; }

protected:
    double coefficient = 0.0;
    bool inverse = false;
    double exponent = 2.0;
};
