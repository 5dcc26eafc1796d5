// Bringing a control's value change to the screen.
#include "frame/gui/skinned/uvaluechange.h"

#include "frame/gui/core/ucontrol.h"

void showValueChange(UControl& control)
{
    control.redraw(URect(0, 0, control.getWidth(), control.getHeight()));
    presentNow(control);
}

void presentNow(UView& view)
{
    if (view.isAttached() && view.isVisible())
        view.invalidate(URect(0, 0, view.getWidth(), view.getHeight()));
}
