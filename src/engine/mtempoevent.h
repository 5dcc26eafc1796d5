// MTempoEvent: one point of a tempo map: a tempo (stored as seconds per beat), its position in
// ticks, its derived time in seconds and whether the tempo jumps or ramps to it.
#pragma once

#include "engine/mpointevent.h"
#include "engine/mtempomap.h"

// Shared like every event; held by the tempo node of a project's tempo track, changed on the main
// thread through tempo accessors. Tempi are clamped to the accepted range wherever they enter.
class MTempoEvent : public MPointEvent<double> {
    OX_CLASS(MTempoEvent, MEvent)
public:
    // At position 0, 120 BPM, a jump.
    MTempoEvent() = default;
    MTempoEvent(double position, float bpm, int32_t function);
    // A fresh event with the same tempo, time, position and function; no flags or attributes.
    MTempoEvent(const MTempoEvent& other);

    void setStart(double start) override { position_ = start; }
    // BPM * 100 rounded; writing sets v / 100 BPM, never below 1 BPM.
    int32_t getVerticalValue() const override;
    void setVerticalValue(int32_t value) override;
    // "TempoSPB", "Time", "PPQ", "Func"; each attribute read when present and valid.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    void setTempo(float bpm) { secondsPerBeat_ = mtempo::secondsPerBeatFromBpm(bpm); }
    float getTempo() const { return mtempo::bpmFromSecondsPerBeat(secondsPerBeat_); }
    void setSecondsPerBeat(float value) { secondsPerBeat_ = mtempo::clampSecondsPerBeat(value); }
    float getSecondsPerBeat() const { return secondsPerBeat_; }
    void setTime(double time) { time_ = time; }
    double getTime() const { return time_; }
    // False, changing nothing, for a value the 16 bits of the binary form cannot hold.
    bool setFunction(int32_t function);
    int32_t getFunction() const { return function_; }
    MTempoPoint getPoint() const { return {position_, double(secondsPerBeat_), time_, function_}; }

private:
    float secondsPerBeat_ = 0.5f;
    double time_ = 0.0;
    int32_t function_ = mtempo::kJump;
};

// The ramp routines on events, for the range edits of the tempo track.
void rampCoefficients(const MTempoEvent& from, const MTempoEvent& to, double& slope, double& intercept);
double rampSeconds(const MTempoEvent& from, const MTempoEvent& to, double ticks);
