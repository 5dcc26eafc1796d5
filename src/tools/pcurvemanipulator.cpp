// The pixel curve drag: every curve is drawn live with the inverting pen and follows the mouse.
#include "tools/pcurvemanipulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "collect/cmarray.h"
#include "engine/curves/minterpolator.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(PCurveManipulator, 0)

namespace {

void present(UView* view)
{
    if (auto* window = view ? fCast<UWindow>(view->getWindow()) : nullptr)
        window->presentToLayer();
}

} // namespace

PCurveManipulator::PCurveManipulator(GViewer* viewer, const UPoint& point, MInterpolator* interpolator)
    : GLineManipulator(viewer, point)
{
    curves_.push_back(copyOf(interpolator));
}

PCurveManipulator::PCurveManipulator(const PCurveManipulator& other)
    : GLineManipulator(other), views_(other.views_), starts_(other.starts_), endOffsets_(other.endOffsets_)
{
    for (const auto& curve : other.curves_)
        curves_.push_back(copyOf(curve.get()));
}

PCurveManipulator::~PCurveManipulator() = default;

FRef<MInterpolator> PCurveManipulator::copyOf(MInterpolator* interpolator) const
{
    if (!interpolator)
        return {};
    auto copy = FRef<MInterpolator>::adopt(static_cast<MInterpolator*>(interpolator->clone()));
    // The drawing measures down from the first point: a falling curve is turned round.
    if (!copy->isRising()) {
        copy->flipHorizontal();
        copy->recalculate();
    }
    return copy;
}

void PCurveManipulator::addCurve(UView* view, const UPoint& start, const UPoint& endOffset, MInterpolator* interpolator)
{
    if (!view)
        return;
    curves_.push_back(copyOf(interpolator));
    views_.push_back(view);
    starts_.push_back(start);
    endOffsets_.push_back(endOffset);
}

MInterpolator* PCurveManipulator::getCurve(int32_t index) const
{
    return index >= 0 && index < getCurveCount() ? curves_[size_t(index)].get() : nullptr;
}

void PCurveManipulator::drawCurve(MInterpolator* curve, UDrawPort& port, const UPoint& end, const UPoint& start,
                                  int32_t left, int32_t right)
{
    if (!curve || start.x == end.x || start.y == end.y) {
        port.moveTo(start);
        port.lineTo(end);
        return;
    }
    const int32_t width = std::abs(end.x - start.x);
    const int32_t height = std::abs(end.y - start.y);
    if (curve->getXMin() != 0.0 || curve->getXMax() != width || curve->getYMin() != 0.0 || curve->getYMax() != height)
        if (curve->setRanges(0.0, width, 0.0, height))
            curve->recalculate();
    const bool down = end.y > start.y;
    const int32_t step = end.x > start.x ? 1 : -1;
    int32_t from = start.x;
    int32_t to = end.x;
    // Only the visible columns are worth drawing.
    if (step > 0) {
        from = std::max(from, left);
        to = std::min(to, right);
    } else {
        from = std::min(from, right);
        to = std::max(to, left);
    }
    UPolygon line;
    bool first = true;
    for (int32_t x = from; step > 0 ? x < to : x > to; x += step) {
        const double v = curve->getValue(std::abs(x - start.x));
        const UPoint p(x, start.y + static_cast<int32_t>(std::lround(down ? v : -v)));
        if (first)
            line.moveTo(p);
        else
            line.lineTo(p);
        first = false;
    }
    if (!first)
        port.drawPolyline(line);
}

void PCurveManipulator::drawCurves(const UPoint& end)
{
    if (!viewer_)
        return;
    URect visible;
    viewer_->getVisibleRect(visible);
    UPen pen(UColor(0));
    pen.mode = UPen::kModeNotXor;
    pen.width = 2;
    {
        UDrawPort port(viewer_);
        port.setPen(pen);
        drawCurve(getCurve(0), port, end, start_, visible.left, visible.right);
    }
    for (size_t i = 0; i < views_.size(); ++i) {
        UDrawPort port(views_[i]);
        port.setPen(pen);
        const UPoint shifted(end.x + starts_[i].x - start_.x + endOffsets_[i].x, end.y + endOffsets_[i].y);
        drawCurve(curves_[i + 1].get(), port, shifted, starts_[i], visible.left, visible.right);
    }
    present(viewer_);
    for (UView* view : views_)
        if (view->getWindow() != viewer_->getWindow())
            present(view);
}

bool PCurveManipulator::track()
{
    if (!viewer_)
        return false;
    URect visible;
    viewer_->getVisibleRect(visible);
    UPoint lastDrawn = start_;
    manipulate(start_, kManipulationFirst, true);
    while (keepTracking()) {
        end_ = mouseNow() + offset_;
        if (!visible.pointInside(end_)) {
            if (lastDrawn.x != start_.x || lastDrawn.y != start_.y)
                drawCurves(lastDrawn);
            if (viewer_->makePointVisible(end_))
                viewer_->getVisibleRect(visible);
            if (lastDrawn.x != start_.x || lastDrawn.y != start_.y)
                drawCurves(lastDrawn);
        }
        keepEndInside(visible);
        if (end_.x == lastDrawn.x && end_.y == lastDrawn.y)
            continue;
        if (lastDrawn.x != start_.x || lastDrawn.y != start_.y)
            drawCurves(lastDrawn);
        drawCurves(end_);
        lastDrawn = end_;
        manipulate(end_, kManipulationTracking, true);
    }
    if (lastDrawn.x != start_.x || lastDrawn.y != start_.y)
        drawCurves(lastDrawn);
    manipulate(end_, kManipulationLast, true);
    return true;
}

bool PCurveManipulator::finish()
{
    if (finishBase())
        return true;
    // The curves travel in the action as an array that does not own them.
    CmArray list(0, 4);
    for (const auto& curve : curves_)
        list.add(curve.get());
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "CurveManipulation"));
    action->addObject("Start", new UPoint(start_), true);
    action->addObject("End", new UPoint(end_), true);
    action->addObject("Curves", &list, false);
    FMessage message(kActionExecute);
    message.setObject("Action", action.get(), false);
    viewer_->handleMessage(message);
    action->removeAttribute("Curves");
    return true;
}
