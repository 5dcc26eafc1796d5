// The device track row: its own background colour under the common row drawing.
#include "timeedit/rows/pdevicetrackview.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "timeedit/rows/ptracklistentry.h"

OX_REGISTER_CLASS(PDeviceTrackView, 0)

bool PDeviceTrackView::drawEventBackground(UDrawDevice& port, const URect& update)
{
    UColor color(kFallbackColor);
    if (UScheme* scheme = getScheme())
        if (!scheme->findColor("deviceTrackBackground", color))
            color = UColor(kFallbackColor);
    port.setBrush(UBrush(color));
    port.fillRect(update);
    return PTrackView::drawEventBackground(port, update);
}
