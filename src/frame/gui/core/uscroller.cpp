// Edge scrolling during drags: how far the pointer near an edge of the visible part asks the
// scroll view to move, in its own units, and applying it at once.
#include "frame/gui/core/uscroller.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/values/uscrollvalue.h"

OX_REGISTER_CLASS(UScroller, 0)

namespace {

// The amount (in the value's units) that brings the position `distance` pixels further, clamped
// to the value's range.
int32_t amountFor(const UScrollValue& value, int32_t step, int32_t distance)
{
    const int64_t position = step > 0 ? int64_t(value.getValue()) * step : value.getValue();
    int64_t target = position + distance;
    if (step > 0)
        target = (step / 2 + target) / step;
    const auto clamped = value.clamp(static_cast<int32_t>(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX)));
    return clamped - value.getValue();
}

} // namespace

void UScroller::reset()
{
    scrollView_ = nullptr;
    horizontalAmount_ = verticalAmount_ = 0;
}

bool UScroller::check(UView* view)
{
    reset();
    if (!view)
        return false;
    // The scroll view is the parent (bare container) or the grandparent (through its clip view);
    // deeper views measure through their ancestor at that level.
    UView* measured = view;
    UScrollView* found = nullptr;
    for (UView* up = view->getParent(); up; up = up->getParent())
        if (up->isKindOf<UScrollView>()) {
            found = static_cast<UScrollView*>(up);
            break;
        }
    if (!found)
        return false;
    while (measured->getParent() != found && measured->getParent() && measured->getParent()->getParent() != found)
        measured = measured->getParent();
    scrollView_ = found;

    URect r;
    measured->getVisibleRect(r);
    UPoint p;
    measured->getMousePosition(p);
    const URect square(p.x - margin_, p.y - margin_, p.x + margin_, p.y + margin_);
    if (UScrollValue* value = found->getVerticalScrollValue()) {
        if (square.top < r.top)
            verticalAmount_ = amountFor(*value, found->getVerticalStep(), -(r.top - square.top));
        else if (square.bottom > r.bottom)
            verticalAmount_ = amountFor(*value, found->getVerticalStep(), square.bottom - r.bottom);
    }
    if (UScrollValue* value = found->getHorizontalScrollValue()) {
        if (square.left < r.left)
            horizontalAmount_ = amountFor(*value, found->getHorizontalStep(), -(r.left - square.left));
        else if (square.right > r.right)
            horizontalAmount_ = amountFor(*value, found->getHorizontalStep(), square.right - r.right);
    }
    return horizontalAmount_ != 0 || verticalAmount_ != 0;
}

void UScroller::scroll()
{
    if (!scrollView_)
        return;
    if (UScrollValue* value = scrollView_->getVerticalScrollValue(); value && verticalAmount_)
        value->setUserValue(value->getValue() + verticalAmount_);
    if (UScrollValue* value = scrollView_->getHorizontalScrollValue(); value && horizontalAmount_)
        value->setUserValue(value->getValue() + horizontalAmount_);
    FDependencies::flushDeferred();
}
