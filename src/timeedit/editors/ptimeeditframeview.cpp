// PTimeEditFrame: a unit's frame telling its controller when the event area changes width.
#include "timeedit/editors/ptimeeditframeview.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/gui/core/uscrollview.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/ptimeeditcontroller.h"

OX_REGISTER_CLASS(PTimeEditFrame, 0)

PTimeEditFrame::PTimeEditFrame(const URect& rect, GEditUnitController* unit) : GEditFrame(rect, unit) {}

bool PTimeEditFrame::setChildSize(UView* child, const URect& frame, bool invalidate)
{
    if (!child)
        return false;
    const int32_t oldWidth = child->getSize().getWidth();
    child->setSize(frame, invalidate);
    GEditUnitController* unit = getUnit();
    auto* controller = unit ? fCast<PTimeEditController>(unit->getController()) : nullptr;
    if (!controller)
        return true;
    auto* area = fCast<UScrollView>(child);
    if (area && fCast<MEventViewer>(area->getClient())) {
        FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage("WorkArea Insets"));
        message->setInt("InsetLeft", frame.left);
        message->setInt("InsetRight", -1);
        message->setObject("Sender", unit, false);
        controller->handleMessage(*message);
    }
    if (frame.getWidth() != oldWidth) {
        UView* window = getWindow();
        URect bounds = window ? window->getSize() : getSize();
        bounds.moveTo(UPoint(0, 0));
        bounds.right -= 1;
        controller->windowResized(URect(), bounds);
    }
    return true;
}

void PTimeEditFrame::sizeChanged(const URect& oldClientRect) { UView::sizeChanged(oldClientRect); }
