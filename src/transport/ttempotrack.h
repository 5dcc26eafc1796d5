// The conversion interfaces that every musical time domain holds: tempo (musical time <-> seconds)
// and signature (ticks <-> bars and beats). A project's tempo and signature tracks implement them;
// the transport keeps default ones of its own while no project is active.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Reference-counted: each musical domain that holds one retains it. Conversions take no lock of
// their own; callers on other threads hold the owning root's read lock.
class TTempoTrack : public FShared {
    OX_ABSTRACT_CLASS(TTempoTrack, FShared)
public:
    // Ticks (480 to the quarter note) to seconds and back.
    virtual double musicalToSeconds(double ticks) const = 0;
    virtual double secondsToMusical(double seconds) const = 0;
    // Quarter notes per minute at a musical position and at a time in seconds. An interface that
    // keeps no map answers the tempo its conversion gives over the next quarter note.
    virtual float getTempo(double ticks) const;
    virtual float getTempoAtSeconds(double seconds) const;
};

// Where a tick position lies in the bars: bar and beat counted from 0, the tick within the beat,
// and the signature in force there.
struct TBarInfo {
    int32_t bar = 0;
    int32_t beat = 0;
    int32_t tick = 0;
    int32_t numerator = 4;
    int32_t denominator = 4;
};

// Reference-counted like the tempo interface. An interface that only knows bar lengths answers
// bars and beats as if the whole song were in 4/4.
class TSignatureTrack : public FShared {
    OX_ABSTRACT_CLASS(TSignatureTrack, FShared)
public:
    // Musical ticks in one bar of the signature in force at a tick position.
    virtual double getBarLength(double ticks) const = 0;
    // The bar, beat and tick of a tick position; false when no signature is known there (the
    // record is then left as it was).
    virtual bool getBarInfo(int32_t ticks, TBarInfo& info) const;
    // The tick position of a bar, a beat and a tick within the beat (each counted from 0).
    virtual int32_t getTickPosition(int32_t bar, int32_t beat, int32_t tick) const;

    // The same answers for a song entirely in 4/4, for callers that hold no signature interface.
    static void fourFourBarInfo(int32_t ticks, TBarInfo& info);
    static int32_t fourFourTickPosition(int32_t bar, int32_t beat, int32_t tick);
};
