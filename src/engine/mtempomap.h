// MTempoMap: the immutable table behind every tempo conversion (positions, tempi, functions and the
// derived times of a tempo map) with the closed formulas of jumps and ramps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One point of a tempo map: a tempo (seconds per beat) that the map jumps or ramps to at a position.
struct MTempoPoint {
    double position = 0.0;       // ticks, 480 to the beat
    double secondsPerBeat = 0.5; // already clamped to the accepted range
    double time = 0.0;           // seconds; derived by MTempoMap
    int32_t function = 0;        // 0 jump, 1 ramp; any other value plays as a jump
};

namespace mtempo {

constexpr double kTicksPerBeat = 480.0;
constexpr float kDefaultBpm = 120.0f;
constexpr float kMinBpm = 1.0f;
constexpr float kMaxBpm = 1000.0f;
constexpr int32_t kJump = 0;
constexpr int32_t kRamp = 1;

// The accepted tempo range; NaN gives the default tempo. Every tempo that enters the model passes here.
float clampBpm(float bpm);
float clampSecondsPerBeat(float secondsPerBeat);
// 60 / BPM rounded to single precision, from the clamped tempo.
float secondsPerBeatFromBpm(float bpm);
float bpmFromSecondsPerBeat(float secondsPerBeat);

// The ramp line from `from` to `to`: tempo(t) = intercept + slope * t / 480 (BPM, t in ticks).
// A ramp of no width has slope 0 and the start tempo: it acts as a jump.
void rampCoefficients(const MTempoPoint& from, const MTempoPoint& to, double& slope, double& intercept);
// Seconds from `from` to the tick position inside the ramp from `from` to `to`.
double rampSeconds(const MTempoPoint& from, const MTempoPoint& to, double ticks);

} // namespace mtempo

// Built once per change of the map (by the tempo accessor on the main thread) and never changed
// afterwards, so that any thread may convert through a shared snapshot without a lock.
class MTempoMap {
public:
    // Sorts nothing: the points come in map order. Derives every time (the first from the first
    // tempo counted from position 0, so 0 for a map starting at 0).
    explicit MTempoMap(std::vector<MTempoPoint> points = {});

    int32_t count() const { return int32_t(points_.size()); }
    const MTempoPoint& at(int32_t index) const { return points_[size_t(index)]; }

    double musicalToSeconds(double ticks) const;
    double secondsToMusical(double seconds) const;
    // The tempo in BPM at a position, rounded to single precision.
    float tempoAt(double ticks) const;

    // The point in force: the last one at or before the position / time; -1 before the first.
    int32_t indexAtPosition(double ticks) const;
    int32_t indexAtSeconds(double seconds) const;

private:
    std::vector<MTempoPoint> points_;
    std::vector<double> positions_; // the search keys, apart for a compact binary search
    std::vector<double> times_;
};
