// Layout of the view tree: frame changes with the repaint of the uncovered strips, children that
// follow their parent's size, fitting a view to its children, and stacked rows and columns.
#include <algorithm>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/gui/core/ucoordinate.h"
#include "frame/gui/core/uview.h"

bool UView::setSize(const URect& frame, bool invalidateParent)
{
    if (frame.isEqual(sizeRect_))
        return true;
    const URect oldClient = clientRect_;
    const URect oldFrame = sizeRect_;
    const bool originMoved = frame.left != oldFrame.left || frame.top != oldFrame.top;
    if (parent_ && invalidateParent) {
        if (originMoved) {
            parent_->invalidate(oldFrame);
            parent_->invalidate(frame);
        } else {
            const int32_t R = oldFrame.right, B = oldFrame.bottom, r = frame.right, b = frame.bottom;
            const int32_t top = oldFrame.top, left = oldFrame.left;
            URect rightStrip, lowerStrip;
            // The four cases in this order; the last that holds wins.
            if (R >= r && B >= b) {
                rightStrip = URect(r, top, R, B);
                lowerStrip = URect(left, b, r, B);
            }
            if (R <= r && B <= b) {
                rightStrip = URect(R, top, r, b);
                lowerStrip = URect(left, B, R, b);
            }
            if (R >= r && B <= b) {
                rightStrip = URect(r, top, R, B);
                lowerStrip = URect(left, B, r, b);
            }
            if (R <= r && B >= b) {
                rightStrip = URect(R, top, r, b);
                lowerStrip = URect(left, b, R, B);
            }
            // Widened inwards by the old border and a pixel, so the old right and bottom border repaint.
            if (!rightStrip.isEmpty()) {
                rightStrip.left = uCoordinate(rightStrip.left - uWidthOf(oldFrame) + oldClient.right - 1);
                parent_->invalidate(rightStrip);
            }
            if (!lowerStrip.isEmpty()) {
                lowerStrip.top = uCoordinate(lowerStrip.top - uHeightOf(oldFrame) + oldClient.bottom - 1);
                parent_->invalidate(lowerStrip);
            }
        }
    }
    sizeRect_ = frame;
    updateClientRect();
    sizeChanged(oldClient);
    if (originMoved)
        moved();
    return true;
}

bool UView::moved()
{
    forChildren(false, [](UView* child) {
        child->moved();
        return false;
    });
    return true;
}

void UView::sizeChanged(const URect& oldClientRect)
{
    if (!children_ || (flags_ & kFixedChildren))
        return;
    // Most children follow no edge: a long row is not copied and visited for nothing.
    bool anyFollows = false;
    {
        CmAutoPtr<CmIterator> walk(children_->createIterator());
        while (!anyFollows && !walk->isDone())
            anyFollows = (static_cast<UView*>(walk->next())->flags_ & kFollowsParent) != 0;
    }
    if (!anyFollows)
        return;
    const int64_t dw = uWidthOf(clientRect_) - uWidthOf(oldClientRect);
    const int64_t dh = uHeightOf(clientRect_) - uHeightOf(oldClientRect);
    forChildren(false, [&](UView* child) {
        const uint32_t flags = child->flags_;
        if (!(flags & kFollowsParent))
            return false;
        URect frame = child->sizeRect_;
        if (flags & kAttachRight) {
            frame.right = uCoordinate(frame.right + dw);
            if (!(flags & kAttachLeft))
                frame.left = uCoordinate(frame.left + dw);
        }
        if (flags & kAttachBottom) {
            frame.bottom = uCoordinate(frame.bottom + dh);
            if (!(flags & kAttachTop))
                frame.top = uCoordinate(frame.top + dh);
        }
        if (!frame.isEqual(child->sizeRect_))
            child->setSize(frame, child->isVisible());
        else if (flags & kPropagateResize)
            child->sizeChanged(child->clientRect_);
        return false;
    });
}

bool UView::setChildSize(UView* child, const URect& frame, bool invalidateParent)
{
    if (child)
        child->setSize(frame, invalidateParent);
    return true;
}

void UView::autoSize(int32_t rightMargin, int32_t bottomMargin)
{
    if (getViewCount() == 0)
        return;
    URect all(30000, 30000, -30000, -30000);
    forChildren(false, [&all](UView* child) {
        all.join(child->sizeRect_);
        return false;
    });
    URect frame = sizeRect_;
    if (bottomMargin >= 0)
        frame.bottom = uCoordinate(int64_t(frame.top) + clientRect_.top + all.bottom + bottomMargin +
                                   (uHeightOf(sizeRect_) - clientRect_.bottom));
    if (rightMargin >= 0)
        frame.right = uCoordinate(int64_t(frame.left) + clientRect_.left + all.right + rightMargin +
                                  (uWidthOf(sizeRect_) - clientRect_.right));
    if (frame.isEqual(sizeRect_))
        return;
    if (parent_)
        parent_->setChildSize(this, frame, isVisible());
    else
        setSize(frame, false);
}

// ---- Stacked insertion and removal --------------------------------------------------------------

namespace {
struct StackAxis {
    bool vertical;
    bool forward;
    // The edge on the pushed side that orders the collected views.
    int32_t edge(const URect& r) const
    {
        if (vertical)
            return forward ? r.top : r.bottom;
        return forward ? r.left : r.right;
    }
    bool acrossOverlaps(const URect& v, const URect& c) const
    {
        return vertical ? (v.right >= c.left && v.left <= c.right) : (v.bottom >= c.top && v.top <= c.bottom);
    }
    bool onPushedSide(const URect& v, const URect& c) const
    {
        if (vertical)
            return forward ? c.top >= v.top : c.bottom <= v.bottom;
        return forward ? c.left >= v.left : c.right <= v.right;
    }
    bool attachedBoth(uint32_t flags) const
    {
        const uint32_t both = vertical ? (UView::kAttachTop | UView::kAttachBottom) : (UView::kAttachLeft | UView::kAttachRight);
        return (flags & both) == both;
    }
    // Moves the frame by s toward the pushed side (negative s moves it back).
    void move(URect& r, int32_t s) const
    {
        const int64_t d = forward ? int64_t(s) : -int64_t(s);
        int32_t& low = vertical ? r.top : r.left;
        int32_t& high = vertical ? r.bottom : r.right;
        low = uCoordinate(low + d);
        high = uCoordinate(high + d);
    }
    // A view attached to both edges takes the shift by changing the side that faces the moved view.
    void absorb(URect& r, int32_t s) const
    {
        int32_t& side = vertical ? (forward ? r.top : r.bottom) : (forward ? r.left : r.right);
        side = uCoordinate(side + (forward ? int64_t(s) : -int64_t(s)));
    }
    // True when c lies wholly beyond the absorbing view's new frame r.
    bool beyond(const URect& r, const URect& c) const
    {
        if (vertical)
            return forward ? c.top >= r.bottom : c.bottom <= r.top;
        return forward ? c.left >= r.right : c.right <= r.left;
    }
};

// Shifts the collected views by s (the views past one that absorbs it stay), then applies the frames.
void shiftViews(std::vector<UView*>& views, const StackAxis& axis, int32_t s)
{
    std::vector<std::pair<UView*, URect>> changed;
    for (size_t i = 0; i < views.size(); ++i) {
        UView* view = views[i];
        URect frame = view->getSize();
        if (axis.attachedBoth(view->getFlags())) {
            axis.absorb(frame, s);
            std::vector<UView*> kept(views.begin(), views.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            for (size_t j = i + 1; j < views.size(); ++j)
                if (!axis.beyond(frame, views[j]->getSize()))
                    kept.push_back(views[j]);
            views.swap(kept);
        } else {
            axis.move(frame, s);
        }
        if (!frame.isEqual(view->getSize()))
            changed.emplace_back(view, frame);
    }
    for (auto& [view, frame] : changed)
        view->setSize(frame, true);
}
} // namespace

std::vector<UView*> UView::collectShifted(UView* v, int32_t mode, bool& overlapsAny) const
{
    const StackAxis axis{(mode & kStackVertical) != 0, (mode & kStackForward) != 0};
    const URect& frame = v->sizeRect_;
    std::vector<UView*> ordered;
    overlapsAny = false;
    forChildren(false, [&](UView* child) {
        if (child == v)
            return false;
        const URect& c = child->sizeRect_;
        if (frame.overlaps(c))
            overlapsAny = true;
        if (!axis.acrossOverlaps(frame, c) || !axis.onPushedSide(frame, c))
            return false;
        const int32_t edge = axis.edge(c);
        auto at = ordered.begin();
        if (axis.forward) {
            // After the last one whose edge is not greater.
            at = ordered.end();
            while (at != ordered.begin() && axis.edge((*(at - 1))->sizeRect_) > edge)
                --at;
        } else {
            // After the first one whose edge is not smaller, or first.
            at = std::find_if(ordered.begin(), ordered.end(), [&](UView* o) { return axis.edge(o->sizeRect_) >= edge; });
            if (at != ordered.end())
                ++at;
            else
                at = ordered.begin();
        }
        ordered.insert(at, child);
        return false;
    });
    return ordered;
}

bool UView::insertViewShifting(UView* child, int32_t gap, int32_t mode)
{
    if (!child)
        return false;
    if (!children_)
        return addView(child);
    bool overlapsAny = false;
    std::vector<UView*> views = collectShifted(child, mode, overlapsAny);
    if (!overlapsAny)
        return addView(child);
    const StackAxis axis{(mode & kStackVertical) != 0, (mode & kStackForward) != 0};
    const int64_t extent = axis.vertical ? uHeightOf(child->sizeRect_) : uWidthOf(child->sizeRect_);
    shiftViews(views, axis, uCoordinate(extent + gap));
    return addView(child);
}

bool UView::removeViewShifting(UView* child, int32_t, int32_t mode)
{
    if (!child || !children_)
        return removeView(child);
    bool overlapsAny = false;
    std::vector<UView*> views = collectShifted(child, mode, overlapsAny);
    if (views.empty())
        return removeView(child);
    const StackAxis axis{(mode & kStackVertical) != 0, (mode & kStackForward) != 0};
    const URect& v = child->sizeRect_;
    const URect& first = views.front()->sizeRect_;
    int64_t d;
    if (axis.vertical)
        d = axis.forward ? int64_t(first.top) - v.top : int64_t(v.bottom) - first.bottom;
    else
        d = axis.forward ? int64_t(first.left) - v.left : int64_t(v.right) - first.right;
    shiftViews(views, axis, uCoordinate(-d));
    return removeView(child);
}
