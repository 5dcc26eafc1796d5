// TMetronomeHost and TClickSound: what the metronome asks of the transport and of the audio
// engine's click, so that it can click for the global transport or for a test double.
#pragma once

#include <cstdint>

// Read and called on the transport's timer thread and, for the count-in, on the main thread; no
// call allocates or waits.
class TMetronomeHost {
public:
    virtual ~TMetronomeHost() = default;
    // Seconds the transport needs ahead of a start.
    virtual double getLatency() const = 0;
    virtual double getSongPosition() const = 0;
    virtual bool isStartRequested() const = 0;
    virtual bool isRecording() const = 0;
    // Starts so that the song position plays at the clock time; records from then on.
    virtual void startAt(double clockTime, double position) = 0;
    virtual void queueRecordOn() = 0;
    virtual void queueRecordOff() = 0;
    // Tempo in quarter notes a minute at a song position in seconds.
    virtual double getTempoAtSeconds(double seconds) const = 0;

    struct Punch {
        bool punchInOn = false, punchOutOn = false, prePostRollOn = false;
        double punchIn = 0.0, punchOut = 0.0, preRoll = 0.0, postRoll = 0.0;
    };
    virtual Punch getPunch() const = 0;

    struct Cycle {
        bool active = false;
        double left = 0.0, right = 0.0, length = 0.0;
        double offset = 0.0; // accumulated: cycle count times length plus the base offset
    };
    virtual Cycle getCycle() const = 0;
};

// The audio click: high (low 0) or low (low 1) at a clock time; immediate clicks sound also while
// the transport is stopped (the count-in).
class TClickSound {
public:
    virtual ~TClickSound() = default;
    virtual void prepare(int32_t volume) = 0;
    virtual void click(int32_t low, double clockTime, bool immediate) = 0;
    // Silences the clicks still pending.
    virtual void silence() = 0;
};
