// Row-column layout (linear and wrapping), racks of expandable sections and slot racks.
#include "frame/gui/skinned/urowcolumn.h"

#include <algorithm>

#include "collect/cmbitset.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/ucoordinate.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uexpandableview.h"

OX_REGISTER_CLASS(URowColumn, 0)
OX_REGISTER_CLASS(URackView, 0)

// Row-column -------------------------------------------------------------------------------------

void URowColumn::setSpacing(int32_t xMargin, int32_t yMargin, int32_t horizontalGap, int32_t verticalGap)
{
    xMargin_ = xMargin;
    yMargin_ = yMargin;
    horizontalGap_ = horizontalGap;
    verticalGap_ = verticalGap;
    layoutChildren();
}

bool URowColumn::addView(UView* child)
{
    if (!UView::addView(child))
        return false;
    layoutChildren();
    return true;
}

void URowColumn::moveChildTo(UView* child, int32_t index) { (void)moveChildInList(child, index); }

bool URowColumn::addViewBefore(UView* child, UView* before)
{
    if (!UView::addView(child))
        return false;
    if (before) {
        int32_t index = 0;
        for (UView* v = getFirstView(); v && v != before; v = getNextView(v))
            ++index;
        moveChildTo(child, index);
    }
    layoutChildren();
    return true;
}

bool URowColumn::insertViewAt(UView* child, int32_t index)
{
    if (!UView::addView(child))
        return false;
    if (index + 1 < getViewCount())
        moveChildTo(child, index);
    layoutChildren();
    return true;
}

bool URowColumn::removeView(UView* child)
{
    if (!UView::removeView(child))
        return false;
    layoutChildren();
    return true;
}

bool URowColumn::setChildSize(UView* child, const URect& frame, bool invalidateAfter)
{
    if (!UView::setChildSize(child, frame, invalidateAfter))
        return false;
    layoutChildren();
    return true;
}

void URowColumn::sizeChanged(const URect& oldClientRect)
{
    UView::sizeChanged(oldClientRect);
    if ((style_ & kWordWrap) &&
        (oldClientRect.getWidth() != getClientRect().getWidth() || oldClientRect.getHeight() != getClientRect().getHeight()))
        layoutChildren();
}

void URowColumn::autoSize(int32_t rightMargin, int32_t bottomMargin) { UView::autoSize(rightMargin + xMargin_, bottomMargin + yMargin_); }

void URowColumn::fitParent()
{
    UView* parent = getParent();
    if (!parent || (parent->getWidth() == getSize().getWidth() && parent->getHeight() == getSize().getHeight()))
        return;
    URect r = parent->getSize();
    r.right = r.left + getSize().getWidth();
    r.bottom = r.top + getSize().getHeight();
    if (UView* grand = parent->getParent())
        grand->setChildSize(parent, r, true);
    else
        parent->setSize(r, true);
}

bool URowColumn::drawFrame(const URect&)
{
    if (style_ & kFramed) {
        UDrawPort port(this);
        port.enterFrame();
        getScheme()->drawFrame(port, URect(0, 0, getSize().getWidth(), getSize().getHeight()), 3, nullptr);
    }
    return true;
}

void URowColumn::layoutChildren()
{
    if (layingOut_ || layoutSuspended_ || getViewCount() == 0)
        return;
    if (style_ & kWordWrap) {
        layoutWrapped();
        return;
    }
    layingOut_ = true;
    const bool row = (style_ & kHorizontal) != 0;
    // Summed in 64 bits and held to the 32-bit range: many wide views never wrap around.
    int32_t x = xMargin_, y = yMargin_, right = 0, bottom = 0;
    // The children only move here: where each was and where it went repaints as one area, rather than
    // two for each of the many that a view added near the front pushes along.
    URect moved;
    bool anyMoved = false;
    for (UView* child : listChildren()) {
        const URect old = child->getSize();
        const int64_t w = uWidthOf(old), h = uHeightOf(old);
        const URect r = row ? URect(x, yMargin_, uCoordinate(x + w), uCoordinate(yMargin_ + h))
                            : URect(xMargin_, y, uCoordinate(xMargin_ + w), uCoordinate(y + h));
        if (!r.isEqual(old)) {
            if (!anyMoved)
                moved = old;
            (void)moved.join(old);
            (void)moved.join(r);
            anyMoved = true;
            child->setSize(r, false);
        }
        if (row)
            x = uCoordinate(int64_t(r.right) + horizontalGap_);
        else
            y = uCoordinate(int64_t(r.bottom) + verticalGap_);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    if (anyMoved)
        (void)invalidate(moved);
    URect own = getSize();
    own.right = uCoordinate(int64_t(own.left) + right + xMargin_);
    own.bottom = uCoordinate(int64_t(own.top) + bottom + yMargin_);
    const bool fixed = (style_ & kNoAutoSize) != 0;
    if (fixed)
        setFixedChildren(true);
    if (UView* parent = getParent())
        parent->setChildSize(this, own, true);
    else
        setSize(own, true);
    if (fixed)
        setFixedChildren(false);
    layingOut_ = false;
}

void URowColumn::layoutWrapped()
{
    layingOut_ = true;
    // Summed in 64 bits; each frame is held to the 32-bit range.
    const int64_t W = uWidthOf(getSize()) - 2 * int64_t(xMargin_);
    const int64_t H = uHeightOf(getSize()) - 2 * int64_t(yMargin_);
    const bool columns = (style_ & kHorizontal) != 0;
    UView* first = getFirstView();
    const int64_t pitch = columns ? uWidthOf(first->getSize()) : uHeightOf(first->getSize());
    int64_t x = xMargin_, y = yMargin_;
    auto frame = [](int64_t left, int64_t top, int64_t w, int64_t h) {
        return URect(uCoordinate(left), uCoordinate(top), uCoordinate(left + w), uCoordinate(top + h));
    };
    for (UView* child : listChildren()) {
        const int64_t w = uWidthOf(child->getSize()), h = uHeightOf(child->getSize());
        URect r;
        if (columns) {
            if (y == yMargin_ || y + h <= H) {
                r = frame(x, y, w, h);
                y += h + verticalGap_;
            } else {
                x += pitch + horizontalGap_;
                r = frame(x, yMargin_, w, h);
                y = yMargin_ + h + verticalGap_;
            }
        } else {
            if (x == xMargin_ || x + w <= W) {
                r = frame(x, y, w, h);
                x += w + horizontalGap_;
            } else {
                y += pitch + verticalGap_;
                r = frame(xMargin_, y, w, h);
                x = xMargin_ + w + horizontalGap_;
            }
        }
        child->setSize(r, true);
        if (style_ & kClip) {
            const bool overflows = columns ? (r.right > W && x > xMargin_) : (r.bottom > H && y > yMargin_);
            if (overflows)
                child->hide();
            else if (!child->isVisible())
                child->show();
        }
    }
    layingOut_ = false;
}

// Rack -------------------------------------------------------------------------------------------

bool URackView::addView(UView* child)
{
    const bool added = URowColumn::addView(child);
    if (added && child->isClass<UExpandableView>()) {
        auto* section = static_cast<UExpandableView*>(child);
        if (std::find(sections_.begin(), sections_.end(), section) == sections_.end())
            sections_.push_back(section);
    }
    return added;
}

bool URackView::removeView(UView* child)
{
    sections_.erase(std::remove(sections_.begin(), sections_.end(), child), sections_.end());
    return URowColumn::removeView(child);
}

void URackView::expandOnly(UExpandableView* view, bool open)
{
    if (!open) {
        if (view)
            view->setExpanded(false);
        return;
    }
    const std::vector<UExpandableView*> sections = sections_;
    for (UExpandableView* section : sections)
        section->setExpanded(section == view);
}

void URackView::setAllExpanded(bool open)
{
    const std::vector<UExpandableView*> sections = sections_;
    for (UExpandableView* section : sections)
        section->setExpanded(open);
}

void URackView::saveExpansion(CmBitSet& bits) const
{
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i]->isExpanded())
            bits.set(static_cast<int32_t>(i));
        else
            bits.clear(static_cast<int32_t>(i));
}

void URackView::restoreExpansion(const CmBitSet& bits)
{
    const std::vector<UExpandableView*> sections = sections_;
    for (size_t i = 0; i < sections.size(); ++i) {
        const int32_t bit = static_cast<int32_t>(i);
        sections[i]->setExpanded(bit < bits.getSize() && bits.test(bit));
    }
}

// Slot rack --------------------------------------------------------------------------------------

USlotRack::USlotRack(const URect& rect, void* context, USlotProvider* provider)
    : URowColumn(rect, kVertical), context_(context), provider_(provider)
{
    const int32_t n = provider_->countSlots(context_);
    bool usedSeen = false;
    for (int32_t i = n - 1; i >= 0; --i) {
        const bool empty = provider_->isSlotEmpty(i, context_);
        if (!usedSeen && empty && i != 0)
            continue;
        if (!usedSeen && !empty) {
            usedSeen = true;
            if (i < n - 1)
                if (UView* next = provider_->createSlotView(i + 1, context_))
                    addView(next);
        }
        if (UView* view = provider_->createSlotView(i, context_))
            insertViewAt(view, 0);
    }
}

int32_t USlotRack::handleMessage(FMessage& message)
{
    if (message.isName("Update Slot")) {
        updateSlot(message.getInt("Index"));
        return 1;
    }
    return URowColumn::handleMessage(message);
}

bool USlotRack::updateSlot(int32_t k)
{
    const int32_t n = provider_->countSlots(context_);
    if (k < 0 || k > n - 1)
        return false;
    int32_t c = getViewCount();
    if (!provider_->isSlotEmpty(k, context_)) {
        if (k >= c - 1) {
            for (int32_t i = c; i <= k; ++i)
                if (UView* view = provider_->createSlotView(i, context_))
                    addView(view);
            if (k < n - 1)
                if (UView* view = provider_->createSlotView(k + 1, context_))
                    addView(view);
        }
    } else if (c > 0) {
        bool e = provider_->isSlotEmpty(c - 1, context_);
        for (int32_t j = c - 1; j >= 1; --j) {
            const bool before = provider_->isSlotEmpty(j - 1, context_);
            if (!before)
                break;
            if (e) {
                UView* child = getLastView();
                int32_t index = 0;
                for (UView* v = getFirstView(); v; v = getNextView(v), ++index)
                    if (index == j)
                        child = v;
                if (child && removeView(child))
                    child->release();
            }
            e = before;
        }
    }
    fitParent();
    return true;
}
