// One equaliser band: its design from the engine's parameter values and its biquad filter.
#pragma once

#include <cstdint>

namespace vurovo {

// Normalised biquad coefficients: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct BiquadCoefficients {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// The design of a band from the engine's 0..32767 parameter values (see vurovo.h) at a sample rate:
// the designs of vurovo/eqdesign.h, normalised; a design that is not finite passes the signal.
BiquadCoefficients designBand(int32_t type, int32_t gain, int32_t frequency, int32_t q, double sampleRate);

// A band of a channel strip; lives inside the strip, used on the engine thread only.
class EqBand {
public:
    void setOn(bool on) { on_ = on; }
    void setType(int32_t value) { type_ = value; dirty_ = true; }
    void setGain(int32_t value) { gain_ = value; dirty_ = true; }
    void setFrequency(int32_t value) { frequency_ = value; dirty_ = true; }
    void setQ(int32_t value) { q_ = value; dirty_ = true; }
    void setSampleRate(double rate) { rate_ = rate; dirty_ = true; }
    bool isOn() const { return on_; }

    // Filters samples in place; the state carries across calls.
    void process(float* samples, int frames);
    // Runs up to four bands one after the other over the samples in one pass, so the processor
    // works on the bands' independent recursions side by side.
    friend void processCascade(EqBand* const* bands, int count, float* samples, int frames);
    // Designs the filter again when a value changed since.
    void refreshCoefficients();
    const BiquadCoefficients& coefficients() const { return c_; }
    // x1, x2, y1, y2 into four doubles.
    void history(double* out) const { out[0] = x1_; out[1] = x2_; out[2] = y1_; out[3] = y2_; }
    // Forgets the filter's history (after a locate or when switched on).
    void clear() { x1_ = x2_ = y1_ = y2_ = 0; }
    // Whether the history is all zero: silence in gives silence out, so the band need not run.
    bool settled() const { return x1_ == 0 && x2_ == 0 && y1_ == 0 && y2_ == 0; }
    // Takes the history back after a run elsewhere; denormal tails become 0.
    void setHistory(double x1, double x2, double y1, double y2)
    {
        constexpr double tiny = 1e-30;
        x1_ = x1;
        x2_ = x2;
        y1_ = y1 < tiny && y1 > -tiny ? 0 : y1;
        y2_ = y2 < tiny && y2 > -tiny ? 0 : y2;
    }

private:
    bool on_ = false;
    bool dirty_ = true;
    int32_t type_ = 6553; // a peak
    int32_t gain_ = 16383, frequency_ = 1000, q_ = 1820;
    double rate_ = 44100;
    BiquadCoefficients c_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void processCascade(EqBand* const* bands, int count, float* samples, int frames);
// One channel of a run of equalisers side by side: its switched-on bands in order (at most four) and
// its samples, or none (null samples) for a lane left empty.
struct EqLane {
    EqBand* const* bands = nullptr;
    int count = 0;
    float* samples = nullptr;
};
constexpr int kEqLanes = 4;
constexpr int kMaxLaneFrames = 4096;
// Runs four lanes' cascades over `frames` samples at once, in vector registers.
void processCascadeLanes(const EqLane* lanes, int frames);

} // namespace vurovo
