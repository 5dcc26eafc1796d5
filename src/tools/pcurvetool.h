// PCurveTool and PTimeCurveTool, the editors' draw tool in its seven modes, and
// PTimeCurveManipulator, the grid-snapped curve drag of the Line, Parabola, Sine, Triangle and
// Square modes with its shaping functions.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "frame/graphed/edit/gtool.h"
#include "transport/ttime.h"

class MInterpolator;
class PTimeScale;
class PTimeView;

// Changes a curve's shape while its end moves: (modifier keys, interpolator, end time, last end
// time, start time, grid step), times in seconds.
using PCurveShaper = void (*)(int32_t keys, MInterpolator* curve, double end, double lastEnd, double start,
                              double gridStep);

// Reference counted like every tool; the editors make it for their tool group. Main thread.
class PCurveTool : public GTool {
    OX_CLASS(PCurveTool, GTool)
public:
    enum Mode : int32_t { kDraw = 0, kPaint, kLine, kParabola, kSine, kTriangle, kSquare, kModeCount };

    explicit PCurveTool(GViewer* owner = nullptr) : GTool(owner) {}

    int32_t handleMessage(FMessage& message) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override { return getModeTitle(mode_); }
    const char* getName() const override { return "Draw Tool"; }

    int32_t getMode() const { return mode_; }
    void setMode(int32_t mode) { mode_ = mode; }
    // The translated title of a mode, null outside the seven.
    static const char* getModeTitle(int32_t mode);

protected:
    int32_t mode_ = kDraw;
};

// The tool the editors use: free drawing and painting go to the viewer step by step, the curve
// modes drag a time curve.
class PTimeCurveTool : public PCurveTool {
    OX_CLASS(PTimeCurveTool, PCurveTool)
public:
    explicit PTimeCurveTool(GViewer* owner = nullptr) : PCurveTool(owner) {}
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;

    static void shapeWave(int32_t keys, MInterpolator* curve, double end, double lastEnd, double start, double gridStep);
    static void shapeParabola(int32_t keys, MInterpolator* curve, double end, double lastEnd, double start,
                              double gridStep);
    static void shapePulse(int32_t keys, MInterpolator* curve, double end, double lastEnd, double start,
                           double gridStep);
    // The parabola's memory of whether Ctrl was held at the last call (one for the process).
    static void resetParabolaMemory();
};

// One curve drag in a time view; the viewer reads the finished curve through the accessors while
// it handles ("Edit", "CurveManipulation"). Owns its copy of the interpolator. Main thread.
class PTimeCurveManipulator : public GLineManipulator {
    OX_CLASS(PTimeCurveManipulator, GLineManipulator)
public:
    PTimeCurveManipulator() = default;
    PTimeCurveManipulator(GViewer* viewer, const UPoint& point, MInterpolator* interpolator, PCurveShaper shaper);
    PTimeCurveManipulator(const PTimeCurveManipulator& other);
    ~PTimeCurveManipulator() override;

    bool track() override;
    bool finish() override;

    MInterpolator* getInterpolator() const { return curve_.get(); }
    // The press before snapping, and the raw mouse position of the last pass.
    const UPoint& getPressPoint() const { return pressPoint_; }
    const UPoint& getPreviousMouse() const { return previousMouse_; }
    const TTime& getStartTime() const { return startTime_; }
    const TTime& getEndTime() const { return endTime_; }
    double getGridStep() const { return gridStep_; }
    // Draws (or, drawn again, removes) the curve from the start to the end with the inverting pen.
    void drawCurve(const UPoint& end, const TTime& endTime);

private:
    PTimeView* timeView() const;

    UPoint pressPoint_;
    UPoint previousMouse_;
    PCurveShaper shaper_ = nullptr;
    FRef<PTimeScale> scale_;
    TTime startTime_;
    TTime endTime_;
    double gridStep_ = 0.0;
    FRef<MInterpolator> curve_;
};
