// The move step of the frame drag feedback.
#include "frame/gui/core/uframedragfeedback.h"

#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"

namespace {

// The union of two rectangles, where an empty one adds nothing.
void joinArea(URect& into, const URect& other)
{
    if (other.isEmpty())
        return;
    if (into.isEmpty())
        into = other;
    else
        into.join(other);
}

void clipTo(URect& rect, const URect& visible)
{
    if (!rect.intersect(visible))
        rect = URect();
}

} // namespace

void UFrameDragFeedback::move(UDragPack& pack, UView* target, const UPoint& pointer)
{
    if (!ownerView || !target)
        return;
    // Every move repaints, whether the position changed or not.
    trackPosition(pack, pointer, framePosition);
    URect dirty(drawnRect);
    URect visible;
    ownerView->getVisibleRect(visible);
    URect next;
    computeFrame(pack, next, false);
    joinArea(dirty, next);
    ownerView->getMousePosition(mousePosition);
    if (getDragLabel(framePosition, pack, labelText)) {
        getLabelRect(next);
        joinArea(dirty, next);
    }
    clipTo(dirty, visible);
    {
        UDrawPort port(target, new UOffscreen(target, dirty), nullptr, 0);
        target->draw(dirty);
        drawnRect = URect(0, 0, 0, 0);
        computeFrame(pack, drawnRect, true);
        drawLabel(ownerView, true);
        joinArea(drawnRect, next);
        clipTo(drawnRect, visible);
    } // the port copies the buffer to the screen in one step
}
