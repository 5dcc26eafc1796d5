// TSyncTimeline: the conversions between song position and transport clock that the MIDI sync
// generators need, so that they can follow the global transport or a fixed tempo alike.
#pragma once

#include <cstdint>

// The bar a tick lies in, as the signature track reports it.
struct TSyncBar {
    int32_t barStart = 0;   // tick of the bar's first beat
    int32_t beat = 0;       // beat within the bar, from 0
    int32_t tickInBeat = 0; // ticks past that beat
    int32_t numerator = 4;
    int32_t denominator = 4;
};

// Read from the transport's timer thread: implementations must not allocate or wait.
class TSyncTimeline {
public:
    virtual ~TSyncTimeline() = default;
    // The transport clock now, in seconds.
    virtual double clockNow() const = 0;
    // Song seconds of a musical position (480 ticks a quarter note), at the tempo in force.
    virtual double secondsOfTicks(double ticks) const = 0;
    // Its inverse: the musical position of a song position in seconds.
    virtual double ticksOfSeconds(double songSeconds) const = 0;
    // The clock time at which a song position in seconds plays.
    virtual double clockTimeOfSeconds(double songSeconds) const = 0;
    double clockTimeOfTicks(double ticks) const { return clockTimeOfSeconds(secondsOfTicks(ticks)); }
    // False when there is no signature to ask.
    virtual bool barInfo(int32_t tick, TSyncBar& bar) const = 0;
};
