// The scrolling container's values, steps and page scrolling.
#include "frame/gui/core/uscrollview.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uscrollvalue.h"

OX_REGISTER_CLASS(UScrollView, 0)

namespace {
void replaceValue(UScrollValue*& slot, UScrollValue* value)
{
    if (value)
        value->retain();
    if (slot)
        slot->release();
    slot = value;
}
} // namespace

UScrollView::UScrollView(const UScrollView& other)
    : UView(other), verticalStep_(other.verticalStep_), horizontalStep_(other.horizontalStep_)
{
    replaceValue(vertical_, other.vertical_);
    replaceValue(horizontal_, other.horizontal_);
}

UScrollView::~UScrollView()
{
    replaceValue(vertical_, nullptr);
    replaceValue(horizontal_, nullptr);
}

void UScrollView::setVerticalScrollValue(UScrollValue* value) { replaceValue(vertical_, value); }
void UScrollView::setHorizontalScrollValue(UScrollValue* value) { replaceValue(horizontal_, value); }

void UScrollView::setScrollSteps(int32_t vertical, int32_t horizontal)
{
    verticalStep_ = vertical;
    horizontalStep_ = horizontal;
}

bool UScrollView::pageScroll(int32_t direction)
{
    UScrollValue* value = (direction == 1 || direction == -1) ? horizontal_ : (direction == 2 || direction == -2) ? vertical_ : nullptr;
    if (!value)
        return false;
    const int64_t page = value->getPageSize();
    const int64_t target = direction < 0 ? value->getValue() - page : value->getValue() + page;
    value->setValue(static_cast<int32_t>(target < INT32_MIN ? INT32_MIN : target > INT32_MAX ? INT32_MAX : target));
    return true;
}

bool UScrollView::showFocus(bool show)
{
    focusShown_ = show;
    return true;
}
