// PParamEvent: the ramp's values as its edges move.
#include "devices/pparamevent.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PParamEvent, 0)

float PParamEvent::valueAt(double time) const
{
    const double length = getLength();
    if (length <= 0.0)
        return startValue;
    return float(startValue + (time - getTime()) * (endValue - startValue) / length);
}

void PParamEvent::moveStart(double d)
{
    startValue = valueAt(getTime() + d);
    PEvent::moveStart(d);
}

void PParamEvent::trimEnd(double d)
{
    endValue = d >= getLength() ? startValue : valueAt(getEnd() - d);
    PEvent::trimEnd(d);
}
