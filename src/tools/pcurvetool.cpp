// The draw tool's modes, and the time curve drag: a curve from a snapped start to a snapped end,
// drawn live with the inverting pen and reshaped by the modifier keys.
#include "tools/pcurvetool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/curves/msimpleinterpolators.h"
#include "engine/curves/mwaveinterpolators.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimeview.h"

OX_REGISTER_CLASS(PCurveTool, 0)
OX_REGISTER_CLASS(PTimeCurveTool, 0)
OX_REGISTER_CLASS(PTimeCurveManipulator, 0)

namespace {

UTranslatableString kDrawTitle("Draw");
UTranslatableString kPaintTitle("Paint");
UTranslatableString kLineTitle("Line");
UTranslatableString kParabolaTitle("Parabola");
UTranslatableString kSineTitle("Sine");
UTranslatableString kTriangleTitle("Triangle");
UTranslatableString kSquareTitle("Square");

// The parabola flips once per press of Ctrl, so it remembers the last state it saw.
bool parabolaCtrlHeld = false;

UCursor* skinCursor(const char* name)
{
    UIWizard* wizard = UIWizard::getExisting();
    UCursor* cursor = wizard && wizard->getDescription() ? wizard->getDescription()->getCursor(name) : nullptr;
    return cursor ? cursor : UCursor::get(0);
}

int32_t keysNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

// Whole grid steps in a span, with a tenth of a step of slack for rounding; 0 when the span or
// step make no sense (never a NaN turned into an integer).
int64_t wholeSteps(double span, double step)
{
    const double steps = std::fabs(span) / step + 0.1;
    return std::isfinite(steps) && steps < 1e15 ? static_cast<int64_t>(steps) : 0;
}

} // namespace

// ---- the tool ------------------------------------------------------------------------------------

int32_t PCurveTool::handleMessage(FMessage& message)
{
    if (!message.isName("ToolConfigure"))
        return GTool::handleMessage(message);
    mode_ = message.getInt("OptionTag");
    return 1;
}

const char* PCurveTool::getModeTitle(int32_t mode)
{
    switch (mode) {
    case kDraw: return kDrawTitle.getText();
    case kPaint: return kPaintTitle.getText();
    case kLine: return kLineTitle.getText();
    case kParabola: return kParabolaTitle.getText();
    case kSine: return kSineTitle.getText();
    case kTriangle: return kTriangleTitle.getText();
    case kSquare: return kSquareTitle.getText();
    default: return nullptr;
    }
}

UCursor* PCurveTool::getCursor(const UPoint&)
{
    switch (mode_) {
    case kDraw: return UCursor::get(11);
    case kPaint: return skinCursor("curPaint");
    case kLine: return UCursor::get(1);
    case kParabola: return skinCursor("curParab");
    case kSine: return skinCursor("curSine");
    case kTriangle: return skinCursor("curTriangle");
    case kSquare: return skinCursor("curSquare");
    default: return nullptr;
    }
}

UBitmap* PCurveTool::getIcon()
{
    switch (mode_) {
    case kDraw: return gToolBitmap("bmDrawIcon");
    case kPaint: return gToolBitmap("bmPaintIcon");
    case kLine: return gToolBitmap("bmLineIcon");
    case kParabola: return gToolBitmap("bmCurveIcon");
    case kSine: return gToolBitmap("bmSineIcon");
    case kTriangle: return gToolBitmap("bmTriangleIcon");
    case kSquare: return gToolBitmap("bmSquareIcon");
    default: return nullptr;
    }
}

GManipulator* PTimeCurveTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    FRef<MInterpolator> curve;
    PCurveShaper shaper = nullptr;
    switch (mode_) {
    case kLine: curve = FRef<MInterpolator>::adopt(new MLinearInterpolator); break;
    case kParabola:
        curve = FRef<MInterpolator>::adopt(new MParabolaInterpolator);
        shaper = &shapeParabola;
        break;
    case kSine:
        curve = FRef<MInterpolator>::adopt(new MSineInterpolator);
        shaper = &shapeWave;
        break;
    case kTriangle:
        curve = FRef<MInterpolator>::adopt(new MTriangleInterpolator);
        shaper = &shapePulse;
        break;
    case kSquare:
        curve = FRef<MInterpolator>::adopt(new MSquareInterpolator);
        shaper = &shapePulse;
        break;
    default: return new GDirectManipulator(viewer, where, 0, nullptr);
    }
    curve->addPoint(MPoint(0.0, 0.0));
    curve->addPoint(MPoint(1.0, 1.0));
    return new PTimeCurveManipulator(viewer, where, curve.get(), shaper);
}

// ---- shaping ---------------------------------------------------------------------------------------

void PTimeCurveTool::shapeWave(int32_t keys, MInterpolator* curve, double end, double lastEnd, double start,
                               double gridStep)
{
    auto* wave = fCast<MWaveInterpolator>(curve);
    if (!wave)
        return;
    const double delta = end - lastEnd;
    const double span = lastEnd - start;
    if (keys & UKeyCode::kCtrl)
        wave->shift(span > 0 ? -delta : delta);
    if (!(keys & UKeyCode::kShift))
        return;
    // Stretching keeps the number of periods. A step that would bring the period to zero or below
    // (the end pulled back past the start) is skipped: the wave keeps its last sound shape.
    const double period = wave->getPeriod();
    if (gridStep > 0.0) {
        const int64_t l = wholeSteps(span, gridStep);
        if (l == 0)
            return;
        const int64_t m = wholeSteps(delta, gridStep);
        const double steps = (delta > 0) == (span > 0) ? double(l + m) : double(l - m);
        const double next = period * steps / double(l);
        if (next > 0.0 && std::isfinite(next))
            wave->setPeriod(next);
    } else if (span != 0.0) {
        const double factor = delta / span + 1.0;
        if (factor > 0.0 && std::isfinite(factor))
            wave->scale(factor);
    }
}

void PTimeCurveTool::shapeParabola(int32_t keys, MInterpolator* curve, double end, double lastEnd, double start,
                                   double)
{
    auto* parabola = fCast<MParabolaInterpolator>(curve);
    if (!parabola)
        return;
    const bool ctrl = (keys & UKeyCode::kCtrl) != 0;
    if (ctrl && !parabolaCtrlHeld)
        parabola->setInverse(!parabola->isInverse());
    parabolaCtrlHeld = ctrl;
    if (!(keys & UKeyCode::kShift))
        return;
    const double span = end - start;
    if (span == 0.0)
        return;
    const double exponent = ((lastEnd - end) / span + 1.0) * parabola->getExponent();
    if (exponent > 0.0 && std::isfinite(exponent))
        parabola->setExponent(exponent);
}

void PTimeCurveTool::shapePulse(int32_t keys, MInterpolator* curve, double end, double lastEnd, double start,
                                double gridStep)
{
    const int32_t both = UKeyCode::kCtrl | UKeyCode::kShift;
    if ((keys & both) != both) {
        shapeWave(keys, curve, end, lastEnd, start, gridStep);
        return;
    }
    auto* wave = fCast<MWaveInterpolator>(curve);
    const double period = wave ? wave->getPeriod() : 0.0;
    if (period == 0.0)
        return;
    const double delta = end - lastEnd;
    const double width = period * wave->getDuty() + (lastEnd - start >= 0 ? delta : -delta);
    wave->setDuty(std::clamp(width, 0.0, period) / period);
}

void PTimeCurveTool::resetParabolaMemory() { parabolaCtrlHeld = false; }

// ---- the drag ------------------------------------------------------------------------------------

PTimeCurveManipulator::PTimeCurveManipulator(GViewer* viewer, const UPoint& point, MInterpolator* interpolator,
                                             PCurveShaper shaper)
    : GLineManipulator(viewer, point), pressPoint_(point), previousMouse_(point), shaper_(shaper)
{
    PTimeView* view = timeView();
    if (view) {
        scale_ = FRef<PTimeScale>::retain(view->getTimeScale());
        view->xToTime(point.x, startTime_);
        const TTime unsnapped = startTime_;
        view->snapTime(startTime_, point.y, this, PTimeScale::kSnapDown);
        view->timeToX(startTime_, start_.x);
        TTime up = unsnapped;
        view->snapTime(up, point.y, this, PTimeScale::kSnapUp);
        gridStep_ = std::fabs(up.getSeconds() - startTime_.getSeconds());
    }
    end_ = start_;
    endTime_ = startTime_;
    if (interpolator)
        curve_ = FRef<MInterpolator>::adopt(static_cast<MInterpolator*>(interpolator->clone()));
    if (auto* wave = fCast<MWaveInterpolator>(curve_.get())) {
        wave->setPeriod(gridStep_ > 0.0 ? gridStep_ : 2.0);
        if (wave->isClass<MSineInterpolator>())
            wave->shift(wave->getPeriod() / 4.0);
    }
}

PTimeCurveManipulator::PTimeCurveManipulator(const PTimeCurveManipulator& other)
    : GLineManipulator(other), pressPoint_(other.pressPoint_), previousMouse_(other.previousMouse_),
      shaper_(other.shaper_), scale_(other.scale_), startTime_(other.startTime_), endTime_(other.endTime_),
      gridStep_(other.gridStep_)
{
    if (other.curve_)
        curve_ = FRef<MInterpolator>::adopt(static_cast<MInterpolator*>(other.curve_->clone()));
}

PTimeCurveManipulator::~PTimeCurveManipulator() = default;

PTimeView* PTimeCurveManipulator::timeView() const { return fCast<PTimeView>(viewer_); }

void PTimeCurveManipulator::drawCurve(const UPoint& end, const TTime& endTime)
{
    PTimeView* view = timeView();
    if (!view)
        return;
    {
        UDrawPort port(viewer_);
        UPen pen(UColor(0));
        pen.mode = UPen::kModeNotXor;
        pen.width = 2;
        port.setPen(pen);
        if (start_.x == end.x || start_.y == end.y || !curve_) {
            port.moveTo(start_);
            port.lineTo(end);
        } else {
            const bool backwards = end.x < start_.x;
            const bool down = end.y > start_.y;
            const double span = backwards ? startTime_.getSeconds() - endTime.getSeconds()
                                          : endTime.getSeconds() - startTime_.getSeconds();
            const double height = std::abs(end.y - start_.y);
            if (curve_->getXMin() != 0.0 || curve_->getXMax() != span || curve_->getYMin() != 0.0 ||
                curve_->getYMax() != height)
                if (curve_->setRanges(0.0, span, 0.0, height))
                    curve_->recalculate();
            const auto yAt = [&](double t) {
                const double v = curve_->getValue(t);
                return start_.y + static_cast<int32_t>(std::lround(down ? v : -v));
            };
            UPolygon line;
            line.moveTo(UPoint(start_.x, yAt(0.0)));
            const int32_t step = backwards ? -1 : 1;
            TTime at;
            for (int32_t x = start_.x + step; x != end.x; x += step) {
                if (!view->xToTime(x, at))
                    continue;
                const double t = backwards ? startTime_.getSeconds() - at.getSeconds()
                                           : at.getSeconds() - startTime_.getSeconds();
                line.lineTo(UPoint(x, yAt(t)));
            }
            port.drawPolyline(line);
        }
    }
    // Drawn between paints, inside the mouse loop: the curve shows at once.
    if (auto* window = fCast<UWindow>(viewer_->getWindow()))
        window->presentToLayer();
}

bool PTimeCurveManipulator::track()
{
    PTimeView* view = timeView();
    if (!viewer_ || !view)
        return false;
    UPoint lastDrawn = end_;
    TTime lastEnd = endTime_;
    URect visible;
    viewer_->getVisibleRect(visible);
    double remainder = 0.0;
    manipulate(mouseNow() + offset_, kManipulationFirst, true);
    while (keepTracking()) {
        end_ = mouseNow();
        previousMouse_ = end_;
        const int32_t keys = keysNow();
        end_ += offset_;
        const bool backwards = end_.x < start_.x;
        TTime t;
        view->xToTime(end_.x, t);
        if (!(keys & UKeyCode::kCtrl)) {
            view->snapTime(t, end_.y, this, backwards ? PTimeScale::kSnapDown : PTimeScale::kSnapUp);
            remainder = 0.0;
        } else {
            // Quarter-grid steps: the first step with Ctrl lands on the grid, the next ones
            // between it in quarters.
            t = TTime(t.getDomain(), t.getValue() + remainder);
            TTime up = t, down = t;
            view->snapTime(up, end_.y, this, PTimeScale::kSnapUp);
            view->snapTime(down, end_.y, this, PTimeScale::kSnapDown);
            const double u = up.getValueIn(t.getDomain()), d = down.getValueIn(t.getDomain());
            const double q = std::fabs(u - d) / 4.0;
            double w = d + q;
            for (int32_t guard = 0; q > 0.0 && w < t.getValue() && guard < 4; ++guard)
                w += q;
            if (backwards)
                w -= q;
            if (remainder == 0.0) {
                remainder = backwards ? d - w : u - w;
                t = TTime(t.getDomain(), backwards ? d : u);
            } else {
                t = TTime(t.getDomain(), w);
            }
        }
        // A scale whose end is not after its start has no end to keep to.
        if (scale_ && scale_->getEnd().isAfter(scale_->getStart()) && t.isAfter(scale_->getEnd()))
            t = scale_->getEnd();
        endTime_ = t;
        view->timeToX(endTime_, end_.x);
        if (!visible.pointInside(end_)) {
            drawCurve(lastDrawn, lastEnd);
            if (viewer_->makePointVisible(end_))
                viewer_->getVisibleRect(visible);
            drawCurve(lastDrawn, lastEnd);
        }
        keepEndInside(visible);
        if (end_.x == lastDrawn.x && end_.y == lastDrawn.y)
            continue;
        if (lastDrawn.x != start_.x || lastDrawn.y != start_.y)
            drawCurve(lastDrawn, lastEnd);
        const int32_t altCtrl = UKeyCode::kAlt | UKeyCode::kCtrl;
        if ((keys & altCtrl) == altCtrl) {
            // The whole curve follows the mouse, its shape unchanged.
            start_.x += end_.x - lastDrawn.x;
            start_.y += end_.y - lastDrawn.y;
            startTime_ = TTime(startTime_.getDomain(), startTime_.getValue() + endTime_.minus(lastEnd));
        } else if (shaper_ && !endTime_.isEqual(lastEnd)) {
            shaper_(keys, curve_.get(), endTime_.getSeconds(), lastEnd.getSeconds(), startTime_.getSeconds(),
                    gridStep_);
        }
        drawCurve(end_, endTime_);
        lastDrawn = end_;
        lastEnd = endTime_;
        manipulate(end_, kManipulationTracking, true);
    }
    if (lastDrawn.x != start_.x || lastDrawn.y != start_.y)
        drawCurve(lastDrawn, lastEnd);
    manipulate(end_, kManipulationLast, true);
    return true;
}

bool PTimeCurveManipulator::finish()
{
    if (finishBase())
        return true;
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "CurveManipulation"));
    action->addObject("Manipulator", this, false);
    FMessage message(kActionExecute);
    message.setObject("Action", action.get(), false);
    viewer_->handleMessage(message);
    action->removeAttribute("Manipulator");
    return true;
}
