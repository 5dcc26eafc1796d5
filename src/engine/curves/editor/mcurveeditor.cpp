// MCurveEditor: hit testing, the press-and-drag loop, and undo of each press through an action.
#include "engine/curves/editor/mcurveeditor.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/curves/minterpolator.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/uctrler.h"

OX_REGISTER_CLASS(MCurveEditor, 1)

namespace {

constexpr int32_t kGrabDistance = 15;
constexpr int32_t kDeleteMargin = 18;

// Takes one point out of an interpolator through its public list operations, so that a subclass
// keeps whatever it derives from its points.
void removePointAt(MInterpolator* curve, int32_t index)
{
    std::vector<MPoint> keep;
    for (int32_t i = 0; i < curve->getPointCount(); ++i)
        if (i != index)
            keep.push_back(*curve->getPoint(i));
    curve->removeAllPoints();
    for (const MPoint& p : keep)
        curve->addPoint(p);
    curve->recalculate();
}

} // namespace

MCurveEditor::MCurveEditor() = default;

MCurveEditor::MCurveEditor(const MCurveEditor& other)
    : MCurveView(other), grabbed(other.grabbed), endPointMode(other.endPointMode), minPointCount(other.minPointCount)
{
}

MCurveEditor::MCurveEditor(const URect& frame, MInterpolator* source, int32_t backgroundColor, int32_t frameStyle)
    : MCurveView(frame, source, backgroundColor, frameStyle)
{
}

MCurveEditor::~MCurveEditor()
{
    if (processor_)
        processor_->removeActionsOf(this);
}

void MCurveEditor::setActionProcessor(GActionProcessorBase* processor)
{
    if (processor == processor_.get())
        return;
    FRef<GActionProcessorBase> held = FRef<GActionProcessorBase>::retain(processor);
    if (processor_)
        processor_->removeActionsOf(this);
    processor_ = std::move(held);
}

void MCurveEditor::setEndPointMode(int16_t mode)
{
    if (mode != 0)
        curveFlags |= kShowEndPoints;
    endPointMode = mode;
}

int32_t MCurveEditor::hitTest(const UPoint& where) const
{
    if (!curve)
        return -1;
    const int32_t count = curve->getPointCount();
    const bool ends = (curveFlags & kShowEndPoints) != 0;
    int32_t best = -1;
    double bestDistance = 0;
    for (int32_t i = ends ? 0 : 1; i < (ends ? count : count - 1); ++i) {
        const double distance = std::trunc(std::fabs(where.x - curve->getPoint(i)->x));
        if (best >= 0 && !(distance < bestDistance))
            break; // sorted by x: from here on the points only get farther
        best = i;
        bestDistance = distance;
    }
    if (best >= 0 && bestDistance > kGrabDistance && (curveFlags & kInsertAway))
        return -1;
    return best;
}

void MCurveEditor::applyPosition(const UPoint& pos, bool insert)
{
    MInterpolator* model = getSource();
    if (!model || !curve)
        return;
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const double sx = (model->getXMax() - model->getXMin()) / w;
    const double sy = (model->getYMax() - model->getYMin()) / h;
    MPoint modelPoint(model->getXMin() + pos.x * sx, model->getYMin() + (h - pos.y) * sy);
    MPoint pixelPoint(pos.x, h - pos.y);

    int32_t index;
    int32_t copied = -1;
    if (!insert) {
        const MPoint* current = model->getPoint(grabbed);
        if (!current)
            return;
        const bool freeY = (endPointMode & 2) != 0;
        if (grabbed == 0) {
            if (!freeY) {
                modelPoint.y = model->getYMin();
                pixelPoint.y = 0;
            }
            modelPoint.x = model->getXMin();
            pixelPoint.x = 0;
        } else if (grabbed == model->getPointCount() - 1) {
            if (!freeY) {
                modelPoint.y = model->getYMax();
                pixelPoint.y = h;
            }
            modelPoint.x = model->getXMax();
            pixelPoint.x = w;
        }
        if (current->x == modelPoint.x && current->y == modelPoint.y)
            return;
        index = model->replacePoint(grabbed, modelPoint);
        if (index >= 0)
            copied = curve->replacePoint(grabbed, pixelPoint);
    } else {
        // The copy follows only when the model took the point, so the two never disagree.
        index = model->addPoint(modelPoint);
        if (index >= 0)
            copied = curve->addPoint(pixelPoint);
    }
    if (index < 0)
        return; // that x is taken: the drag goes on
    grabbed = index;
    // Whole pixels may collide where the model's x do not: then the copy is taken anew.
    if (copied != index)
        refresh(true);

    // Our own notice to the source's watchers must not come back and reclone the copy mid-drag.
    source.setOwner(nullptr);
    curve->recalculate();
    model->recalculate();
    redrawNow();
    source.setOwner(this);
}

void MCurveEditor::deleteGrabbed()
{
    removePointAt(curve, grabbed);
    // The source's notice reaches this view and reclones the copy.
    if (MInterpolator* model = getSource())
        removePointAt(model, grabbed);
    grabbed = -1;
}

bool MCurveEditor::onMouseDown(const UPoint& where)
{
    MInterpolator* model = getSource();
    if (!model || !curve)
        return true;
    grabbed = hitTest(where);
    bool insert = false;
    if (grabbed == -1) {
        if (!(curveFlags & kInsertAway))
            return true;
        insert = true;
    }
    MInterpolator* before = static_cast<MInterpolator*>(model->clone());

    URect bounds;
    getBounds(bounds);
    URect dragArea(bounds);
    dragArea.inset(-kDeleteMargin);
    if (endPointMode == 0) {
        bounds.left += 1;
        bounds.right -= 1;
    }
    UPoint last = where;
    last.clamp(bounds);
    applyPosition(last, insert);

    UController* controller = UController::get();
    while (controller && getMouseButtons() != 0) {
        controller->flushPaintAndTimers();
        UPoint pos;
        getMousePosition(pos);
        const bool inside = dragArea.pointInside(pos);
        if (grabbed >= 0) {
            model = getSource();
            if (!model)
                break;
            if (!inside && model->getPointCount() > minPointCount && grabbed != 0 &&
                grabbed != model->getPointCount() - 1) {
                deleteGrabbed();
                continue;
            }
            pos.clamp(bounds);
            if (pos.x != last.x || pos.y != last.y) {
                applyPosition(pos, false);
                last = pos;
            }
        } else if (inside) {
            grabbed = hitTest(pos);
            if (grabbed == -1) {
                pos.clamp(bounds);
                applyPosition(pos, true);
                last = pos;
            }
        }
    }
    recordEdit(before);
    changed(1);
    return true;
}

void MCurveEditor::recordEdit(MInterpolator* before)
{
    MInterpolator* model = getSource();
    if (!before)
        return;
    if (processor_ && model && !model->isEqual(before)) {
        auto* action = new GAction("Edit", "Edit Curve");
        action->setTitle("Edit Curve");
        action->setTarget(this);
        action->addObject("Before", before, true);
        MInterpolator* after = static_cast<MInterpolator*>(model->clone());
        action->addObject("After", after, true);
        after->release();
        action->setReversible(true);
        processor_->addAction(action);
        action->release();
    }
    before->release();
}

int32_t MCurveEditor::handleMessage(FMessage& message)
{
    const bool isUndo = message.isId(kActionUndo);
    if (!isUndo && !message.isId(kActionRedo))
        return MCurveView::handleMessage(message);
    auto* action = dynamic_cast<GAction*>(message.getObject("Action"));
    MInterpolator* model = getSource();
    if (!action || !model)
        return 0;
    auto* points = dynamic_cast<MInterpolator*>(action->getObject(isUndo ? "Before" : "After"));
    if (!points)
        return 0;
    model->copyPoints(points);
    model->recalculate(); // the view follows through its link
    return 1;
}
