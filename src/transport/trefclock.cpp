// The reference clock's two mappings between song time and clock time.
#include "transport/trefclock.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TRefClock, 0)

TRefClock::TRefClock(double referenceOrigin, double timeOrigin)
    : referenceOrigin_(referenceOrigin), timeOrigin_(timeOrigin)
{
}

TRefClock::TRefClock(const TRefClock& other)
    : FShared(other), referenceOrigin_(other.getReferenceOrigin()), timeOrigin_(other.getTimeOrigin()),
      rate_(other.getRate())
{
}

double TRefClock::toReference(double time) const { return (time - getTimeOrigin()) * getRate() + getReferenceOrigin(); }

double TRefClock::toTime(double clock) const { return (clock - getReferenceOrigin()) / getRate() + getTimeOrigin(); }
