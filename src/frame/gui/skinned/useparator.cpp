// The separator: drawn by the scheme's etched line.
#include "frame/gui/skinned/useparator.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"

OX_REGISTER_CLASS(USeparator, 0)

bool USeparator::drawFrame(const URect&)
{
    UDrawPort port(this);
    port.enterFrame();
    getScheme()->drawSeparator(port, URect(0, 0, getSize().getWidth(), getSize().getHeight()));
    return true;
}

bool USeparator::setSize(const URect& frame, bool invalidateAfter)
{
    const bool done = UDecor::setSize(frame, invalidateAfter);
    if (done && invalidateAfter)
        invalidate();
    return done;
}
