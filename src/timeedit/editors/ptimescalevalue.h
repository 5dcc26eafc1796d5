// PTimeScaleValue, the zoom slider's value of a time scale: 0 to 1000, where 0 is the largest zoom
// (most zoomed out) and 1000 the smallest, on a curve that gives the near end most of the travel.
#pragma once

#include "frame/values/uvalue.h"

class PTimeScale;

// Made and owned by its scale; the scale is not counted (it outlives the value). Main thread.
class PTimeScaleValue : public UIntValue {
    OX_CLASS(PTimeScaleValue, UIntValue)
public:
    // The exponent of the curve: the middle of the travel lies at min + (max - min) / 35.
    static double curveExponent();
    // The zoom at a normalized position, and the position of a zoom, between the limits.
    static double zoomAt(double position, double minZoom, double maxZoom);
    static double positionOf(double zoom, double minZoom, double maxZoom);

    explicit PTimeScaleValue(PTimeScale* scale = nullptr) : UIntValue(0, 1000), scale_(scale) {}

    PTimeScale* getScale() const { return scale_; }
    // A user's drag brackets the controller's zoom gesture.
    void beginEdit() override;
    void endEdit() override;

private:
    PTimeScale* scale_; // not counted
};
