// PCurveManipulator: drags one or more interpolated curves at once, each in its own view, measured
// in pixels, and hands them to the viewer as ("Edit", "CurveManipulation").
#pragma once

#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gsizemanipulator.h"

class MInterpolator;
class UDrawPort;
class UView;

// Owns its copies of the curves and points; the added views are not retained. Main thread.
class PCurveManipulator : public GLineManipulator {
    OX_CLASS(PCurveManipulator, GLineManipulator)
public:
    PCurveManipulator() = default;
    PCurveManipulator(GViewer* viewer, const UPoint& point, MInterpolator* interpolator);
    PCurveManipulator(const PCurveManipulator& other);
    ~PCurveManipulator() override;

    // A further curve in a view, from its own start to the main end moved by the end offset.
    void addCurve(UView* view, const UPoint& start, const UPoint& endOffset, MInterpolator* interpolator);

    bool track() override;
    bool finish() override;

    int32_t getCurveCount() const { return static_cast<int32_t>(curves_.size()); }
    MInterpolator* getCurve(int32_t index) const;
    // Curve 0 from the start to the end, curve i in view i-1; drawn twice, they are gone.
    void drawCurves(const UPoint& end);
    // One curve over the pixel columns from start to end, kept inside the columns left..right.
    static void drawCurve(MInterpolator* curve, UDrawPort& port, const UPoint& end, const UPoint& start,
                          int32_t left, int32_t right);

private:
    FRef<MInterpolator> copyOf(MInterpolator* interpolator) const;

    std::vector<FRef<MInterpolator>> curves_; // curve 0 may be null: a straight line
    std::vector<UView*> views_;               // not retained
    std::vector<UPoint> starts_;
    std::vector<UPoint> endOffsets_;
};
