// PTimeOverview: fitting the strip to the edit range, drawing the visible box, and the drags that
// move the box, pull its edges or draw a new stretch to zoom the editor to.
#include "timeedit/editors/ptimeoverview.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/gmodel.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/skinned/uiconview.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttimevalue.h"

OX_REGISTER_CLASS(PTimeOverview, 0)

namespace {

// The common menu header text; made here so that the translation table knows it from start-up.
[[maybe_unused]] UTranslatableString gNoTitle("No Title");

// The box's two pens from the standard colour table.
constexpr int32_t kBoxOuterPen = 18;
constexpr int32_t kBoxInnerPen = 19;
// A box narrower than this is drawn as a pair of lines.
constexpr int32_t kNarrowBox = 3;
// The rubber band that marks a stretch to zoom to: it follows the pointer across the whole height.
constexpr int16_t kZoomBandMode = static_cast<int16_t>(0x8004);

enum class DragMode { kMove, kLeftEdge, kRightEdge };

} // namespace

PTimeOverview::PTimeOverview() = default;

PTimeOverview::PTimeOverview(const URect& rect, GModel* model, PTimeEditController* controller)
    : PTimeView(rect, model), controller_(controller)
{
    if (!controller)
        return;
    visibleStart_ = fRetain(controller->getVisibleStartValue());
    visibleEnd_ = fRetain(controller->getVisibleEndValue());
    if (visibleStart_)
        visibleStart_->addDependent(this);
    if (visibleEnd_)
        visibleEnd_->addDependent(this);
}

PTimeOverview::~PTimeOverview()
{
    if (visibleStart_)
        visibleStart_->removeDependent(this);
    if (visibleEnd_)
        visibleEnd_->removeDependent(this);
}

void PTimeOverview::update(CmObject* sender, int32_t code)
{
    if (sender && (sender == visibleStart_.get() || sender == visibleEnd_.get())) {
        if (code != 2)
            invalidate();
        return;
    }
    PTimeView::update(sender, code);
}

bool PTimeOverview::getBox(int32_t& x1, int32_t& x2) const
{
    PTimeScale* scale = getTimeScale();
    if (!scale || !visibleStart_ || !visibleEnd_)
        return false;
    return scale->timeToX(visibleStart_->getTime(), x1) && scale->timeToX(visibleEnd_->getTime(), x2);
}

bool PTimeOverview::draw(const URect& update)
{
    UDrawPort port(this);
    const URect bounds(0, 0, getWidth(), getHeight());
    drawBackground(port, bounds);
    drawContent(port, update);
    int32_t x1 = 0;
    int32_t x2 = 0;
    if (!getBox(x1, x2))
        return true;
    const int32_t h = getHeight();
    if (x2 - x1 < kNarrowBox) {
        port.setPen(kBoxOuterPen);
        port.moveTo(UPoint(x1, 0));
        port.lineTo(UPoint(x1, h));
        port.setPen(kBoxInnerPen);
        port.moveTo(UPoint(x1 + 1, 0));
        port.lineTo(UPoint(x1 + 1, h));
        return true;
    }
    port.setPen(kBoxOuterPen);
    port.frameRect(URect(x1, 0, x2, h));
    port.setPen(kBoxInnerPen);
    port.frameRect(URect(x1 + 1, 1, x2 - 1, h - 1));
    return true;
}

void PTimeOverview::drawContent(UDrawDevice&, const URect&) {}

bool PTimeOverview::onMouseMove(const UPoint& where)
{
    int32_t cursor = UCursor::kArrow;
    int32_t x1 = 0;
    int32_t x2 = 0;
    if (where.y > getHeight() / 2 && getBox(x1, x2))
        cursor = where.x < x1 + kEdgeZone || where.x > x2 - kEdgeZone ? UCursor::kSizeWE : UCursor::kMove;
    if (UController* controller = UController::get())
        controller->setCursor(UCursor::get(cursor), this);
    return true;
}

bool PTimeOverview::onMouseDown(const UPoint& where)
{
    if (!controller_ || !getTimeScale())
        return true;
    int32_t x1 = 0;
    int32_t x2 = 0;
    if (where.y > getHeight() / 2) {
        if (getBox(x1, x2))
            dragBox(where, x1, x2);
    } else {
        drawZoomBand(where);
    }
    return true;
}

void PTimeOverview::dragBox(const UPoint& where, int32_t x1, int32_t x2)
{
    // The left zone is tested first, so that a narrow box is grabbed at its left edge.
    const DragMode mode = where.x < x1 + kEdgeZone   ? DragMode::kLeftEdge
                          : where.x > x2 - kEdgeZone ? DragMode::kRightEdge
                                                     : DragMode::kMove;
    const int32_t w = getWidth();
    PTimeScale* scale = getTimeScale();
    TTime start = visibleStart_->getTime();
    TTime end = visibleEnd_->getTime();
    URect box(x1, 0, x2, getHeight());
    int32_t lastX = mode == DragMode::kMove ? where.x : -1;
    UNestedLoop& loop = UNestedLoop::get();
    while ((loop.getMouseButtons() & 1) && loop.flushPaintAndTimers()) {
        UPoint pointer = loop.getMousePosition();
        screenToLocal(pointer);
        int32_t x = pointer.x;
        if (x == lastX)
            continue;
        switch (mode) {
        case DragMode::kMove:
            box.offset(x - lastX, 0);
            // Against either end the box stops and keeps its width; the pointer's x follows.
            if (box.left < 0) {
                x -= box.left;
                box.offset(-box.left, 0);
            }
            if (box.right > w) {
                x -= box.right - w;
                box.offset(w - box.right, 0);
            }
            scale->xToTime(box.left, start);
            scale->xToTime(box.right, end);
            break;
        case DragMode::kLeftEdge:
            x = std::max(x, 0);
            scale->xToTime(x, start);
            break;
        case DragMode::kRightEdge:
            x = std::min(x, w);
            scale->xToTime(x, end);
            break;
        }
        controller_->zoomToRange(start, end, true, false);
        lastX = x;
    }
}

void PTimeOverview::drawZoomBand(const UPoint& where)
{
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    auto band = fAdopt(new URubberBand(this, URect(where.x, 0, where.x + 1, h), where, kZoomBandMode));
    band->setLimit(URect(0, 0, w, h));
    band->show();
    UNestedLoop& loop = UNestedLoop::get();
    bool cancelled = false;
    while ((loop.getMouseButtons() & 1) && loop.flushPaintAndTimers()) {
        if (loop.isEscapePressed()) {
            cancelled = true;
            break;
        }
        UPoint pointer = loop.getMousePosition();
        screenToLocal(pointer);
        band->track(pointer);
    }
    band->hide();
    URect rect;
    band->getRect(rect);
    if (cancelled || (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0))
        return;
    if (rect.left == rect.right)
        ++rect.right;
    zoomTo(rect.left, rect.right);
}

void PTimeOverview::zoomTo(int32_t left, int32_t right)
{
    TTime start;
    TTime end;
    if (getTimeScale()->xToTime(left, start) && getTimeScale()->xToTime(right, end))
        controller_->zoomToRange(start, end, true, false);
}

void PTimeOverview::applyVisibleRange()
{
    if (controller_ && visibleStart_ && visibleEnd_)
        controller_->zoomToRange(visibleStart_->getTime(), visibleEnd_->getTime(), true, false);
}

void PTimeOverview::updateVisibleRange()
{
    PTimeScale* scale = getTimeScale();
    if (!scale || !controller_)
        return;
    TTime start;
    TTime end;
    controller_->getStartTime(start);
    controller_->getEndTime(end);
    scale->setStart(start);
    scale->setEnd(end);
    const int32_t w = getWidth();
    if (w > 0)
        scale->setZoom(end.minus(start) / w);
}

void PTimeOverview::sizeChanged(const URect& oldClientRect)
{
    PTimeView::sizeChanged(oldClientRect);
    updateVisibleRange();
    if (isAttached())
        invalidate();
}
