// The conversion interfaces that every musical time domain holds: tempo (musical time <-> seconds)
// and signature. A project's tempo and signature tracks implement them.
#pragma once

#include "frame/base/cmobject.h"

// Reference-counted: each musical domain that holds one retains it. Conversions take no lock of
// their own; callers on other threads hold the owning root's read lock.
class TTempoTrack : public FShared {
    OX_ABSTRACT_CLASS(TTempoTrack, FShared)
public:
    // Ticks (480 to the quarter note) to seconds and back.
    virtual double musicalToSeconds(double ticks) const = 0;
    virtual double secondsToMusical(double seconds) const = 0;
};

// Reference-counted like the tempo interface. The signature track supplies the operations on bars
// and beats; a domain only carries it so that displays of that domain can ask it.
class TSignatureTrack : public FShared {
    OX_ABSTRACT_CLASS(TSignatureTrack, FShared)
public:
    // Musical ticks in one bar of the signature in force at a tick position.
    virtual double getBarLength(double ticks) const = 0;
};
