// How a view passes mouse presses, releases, activation and keys down the tree, takes the focus on
// a click, finds the view under a point, and scrolls its container to bring an area into sight.
#include <cstdint>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uview.h"
#include "frame/values/uscrollvalue.h"

bool UView::onMouseDown(const UPoint& where)
{
    if (getViewCount() == 0 || !isEnabled())
        return false;
    UController* controller = UController::get();
    return forChildren(true, [&](UView* child) {
        if (!child->isVisible() || !child->isEnabled() || !child->sizeRect_.pointInside(where))
            return false;
        UPoint local(where);
        child->parentToLocal(local);
        // The focus moves before the child sees the press, unless a focused descendant of the
        // child lies under the point.
        if (controller && child->wantsFocus() && controller->getClickButton() == 1) {
            UView* focus = controller->getFocusView();
            if (focus != child && !(focus && child->hasView(focus) && focus->isInsideClient(child->localToOther(local, focus))))
                controller->setFocusView(child);
        }
        if (child->isInsideClient(local))
            return child->onMouseDown(local);
        UPoint frame(where);
        child->parentToFrame(frame);
        return child->onFrameMouseDown(frame);
    });
}

bool UView::onMouseUp(const UPoint& where)
{
    if (getViewCount() == 0 || !isEnabled())
        return false;
    return forChildren(true, [&](UView* child) {
        UPoint local(where);
        child->parentToLocal(local);
        if (!child->isVisible() || !child->isEnabled() || !child->isInsideClient(local))
            return false;
        return child->onMouseUp(local);
    });
}

bool UView::onFrameMouseDown(const UPoint&) { return false; }
bool UView::onMouseMove(const UPoint&) { return false; }
bool UView::onMouseEnter(const UPoint&) { return false; }
bool UView::onMouseExit(const UPoint&) { return true; }

bool UView::activate(bool active)
{
    if (getViewCount() == 0 || !isEnabled())
        return false;
    forChildren(true, [active](UView* child) {
        child->activate(active);
        return false;
    });
    return true;
}

bool UView::onKeyDown(const UKeyCode& key)
{
    if (key.code != UKeyCode::kPageUp && key.code != UKeyCode::kPageDown)
        return false;
    auto* scrollView = static_cast<UScrollView*>(findScrollView(nullptr));
    return scrollView && scrollView->pageScroll(key.code == UKeyCode::kPageUp ? -2 : 2);
}

bool UView::onKeyUp(const UKeyCode&) { return false; }
bool UView::wantsFocus() const { return (flags_ & kWantsFocus) != 0; }
void UView::onFocusGained() {}
void UView::onFocusLost() {}

bool UView::showFocus(bool show)
{
    UView* scrollView = findScrollView(nullptr);
    return scrollView ? scrollView->showFocus(show) : false;
}

bool UView::onIdle() { return false; }
bool UView::onDragEnter(UDragPack*, const UPoint&) { return false; }
bool UView::onDragLeave(UDragPack*, const UPoint&) { return false; }
bool UView::onDragOver(const UPoint&, UDragPack*) { return true; }
bool UView::onDrop(const UPoint&, UDragPack*) { return false; }

void UView::enableControls(bool enabled)
{
    forChildren(false, [enabled](UView* child) {
        // A control enables its value together with itself.
        if (child->isKindOf("UControl"))
            child->enable(enabled);
        else
            child->enableControls(enabled);
        return false;
    });
}

bool UView::hasFocus() const
{
    UController* controller = UController::get();
    return controller && controller->getFocusView() == this;
}

bool UView::canTakeFocus() const
{
    URect visible;
    return wantsFocus() && (flags_ & kVisible) && isEnabled() && getVisibleRect(visible);
}

UView* UView::findViewAt(const UPoint& where, bool deep)
{
    UView* hit = nullptr;
    forChildren(true, [&](UView* child) { return child->isVisible() && child->sizeRect_.pointInside(where) && (hit = child); });
    if (!hit)
        return this;
    if (!deep)
        return hit;
    UPoint local(where);
    hit->parentToLocal(local);
    return hit->findViewAt(local, true);
}

void UView::setWantsIdle(bool wants)
{
    if (UController* controller = UController::get())
        controller->setViewIdle(this, wants);
}

UPoint& UView::getMousePosition(UPoint& out) const
{
    UController* controller = UController::get();
    out = controller ? controller->getMousePosition() : UPoint();
    return screenToLocal(out);
}

int32_t UView::getMouseButtons() const
{
    UController* controller = UController::get();
    return controller ? controller->getMouseButtons() : 0;
}

UView* UView::findScrollView(int32_t* levels) const
{
    int32_t level = 0;
    for (UView* view = parent_; view; view = view->parent_, ++level) {
        if (view->isKindOf<UScrollView>()) {
            if (levels)
                *levels = level;
            return view;
        }
    }
    return nullptr;
}

UView* UView::getScrollView() const
{
    int32_t levels = 0;
    UView* scrollView = findScrollView(&levels);
    return scrollView && levels <= 2 ? scrollView : nullptr;
}

namespace {
// Scrolls one axis so that the area r comes into the visible span v, as a user change; nothing
// when it lies within v or covers all of it. True when the value changed.
bool scrollAxis(UScrollValue* value, int32_t step, int32_t rLow, int32_t rHigh, int32_t vLow, int32_t vHigh)
{
    if (!value || (rLow >= vLow && rHigh <= vHigh) || (rLow <= vLow && rHigh >= vHigh))
        return false;
    const int32_t before = value->getValue();
    const int64_t position = step > 0 ? static_cast<int64_t>(before) * step : before;
    const int64_t distance = (rLow < vLow || rHigh - rLow > vHigh - vLow) ? rLow - vLow : rHigh - vHigh;
    int64_t next = position + distance;
    if (step > 0)
        next /= step;
    value->setUserValue(static_cast<int32_t>(next < INT32_MIN ? INT32_MIN : next > INT32_MAX ? INT32_MAX : next));
    return value->getValue() != before;
}
} // namespace

bool UView::makeRectVisible(const URect& rect)
{
    int32_t levels = 0;
    auto* scrollView = static_cast<UScrollView*>(findScrollView(&levels));
    if (!scrollView)
        return false;
    if (levels > 1) {
        URect moved(rect);
        UPoint origin;
        localToParent(origin);
        moved.offset(origin);
        return parent_->makeRectVisible(moved);
    }
    URect visible;
    getVisibleRect(visible);
    bool changed = scrollAxis(scrollView->getVerticalScrollValue(), scrollView->getVerticalStep(), rect.top,
                              rect.bottom, visible.top, visible.bottom);
    changed = scrollAxis(scrollView->getHorizontalScrollValue(), scrollView->getHorizontalStep(), rect.left,
                         rect.right, visible.left, visible.right) || changed;
    if (!changed)
        return false;
    if (!isDrawingDeferred())
        if (UController* controller = UController::get())
            controller->flushPaintAndTimers();
    return true;
}

bool UView::makePointVisible(const UPoint& where) { return makeRectVisible(URect(where.x, where.y, where.x, where.y)); }
