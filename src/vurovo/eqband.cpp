// Band designs after the well-known second-order "cookbook" formulas, and the direct-form filter.
#include "vurovo/eqband.h"

#include <algorithm>
#include <cmath>

namespace vurovo {

namespace {
constexpr double pi = 3.14159265358979323846;
// Shelves and pass filters show a type name instead of a Q: they use the maximally flat slope.
constexpr double flatQ = 0.70710678118654752;
}

double bandGainDb(int32_t value) { return std::clamp(value, 0, 32767) * 48.0 / 32767.0 - 24.0; }

double bandFrequency(int32_t value) { return 20.0 + 19980.0 * std::clamp(value, 0, 32767) / 32767.0; }

double bandQ(int32_t value) { return std::max(0.1, std::clamp(value, 0, 32767) * 12.0 / 32767.0); }

BandType bandType(int32_t value)
{
    const int type = static_cast<int>(std::lround(std::clamp(value, 0, 32767) * 5.0 / 32767.0));
    return static_cast<BandType>(type);
}

BiquadCoefficients designBand(BandType type, double sampleRate, double frequency, double gainDb, double q)
{
    frequency = std::clamp(frequency, 1.0, sampleRate * 0.49);
    const double w0 = 2 * pi * frequency / sampleRate;
    const double cosw = std::cos(w0);
    const double sinw = std::sin(w0);
    const bool namedQ = type == BandType::BandPass || type == BandType::Peak;
    const double alpha = sinw / (2 * (namedQ ? q : flatQ));
    const double a = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
    case BandType::BandPass: {
        // A resonator whose peak reaches the band's gain.
        const double g = a * a;
        b0 = alpha * g; b1 = 0; b2 = -alpha * g;
        a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
        break;
    }
    case BandType::Peak:
        b0 = 1 + alpha * a; b1 = -2 * cosw; b2 = 1 - alpha * a;
        a0 = 1 + alpha / a; a1 = -2 * cosw; a2 = 1 - alpha / a;
        break;
    case BandType::LowShelf: {
        const double s = 2 * std::sqrt(a) * alpha;
        b0 = a * ((a + 1) - (a - 1) * cosw + s);
        b1 = 2 * a * ((a - 1) - (a + 1) * cosw);
        b2 = a * ((a + 1) - (a - 1) * cosw - s);
        a0 = (a + 1) + (a - 1) * cosw + s;
        a1 = -2 * ((a - 1) + (a + 1) * cosw);
        a2 = (a + 1) + (a - 1) * cosw - s;
        break;
    }
    case BandType::HighShelf: {
        const double s = 2 * std::sqrt(a) * alpha;
        b0 = a * ((a + 1) + (a - 1) * cosw + s);
        b1 = -2 * a * ((a - 1) + (a + 1) * cosw);
        b2 = a * ((a + 1) + (a - 1) * cosw - s);
        a0 = (a + 1) - (a - 1) * cosw + s;
        a1 = 2 * ((a - 1) - (a + 1) * cosw);
        a2 = (a + 1) - (a - 1) * cosw - s;
        break;
    }
    case BandType::HighPass:
        b0 = (1 + cosw) / 2; b1 = -(1 + cosw); b2 = (1 + cosw) / 2;
        a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
        break;
    case BandType::LowPass:
        b0 = (1 - cosw) / 2; b1 = 1 - cosw; b2 = (1 - cosw) / 2;
        a0 = 1 + alpha; a1 = -2 * cosw; a2 = 1 - alpha;
        break;
    }
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

void EqBand::process(float* samples, int frames)
{
    if (dirty_) {
        c_ = designBand(type_, rate_, bandFrequency(frequency_), bandGainDb(gain_), bandQ(q_));
        dirty_ = false;
    }
    // Direct form I in double precision: no coefficient quantisation noise at low frequencies.
    double x1 = x1_, x2 = x2_, y1 = y1_, y2 = y2_;
    for (int i = 0; i < frames; ++i) {
        const double x = samples[i];
        const double y = c_.b0 * x + c_.b1 * x1 + c_.b2 * x2 - c_.a1 * y1 - c_.a2 * y2;
        x2 = x1; x1 = x;
        y2 = y1; y1 = y;
        samples[i] = static_cast<float>(y);
    }
    // Keep denormals out of the history when the input falls silent.
    constexpr double tiny = 1e-30;
    x1_ = x1; x2_ = x2;
    y1_ = std::fabs(y1) < tiny ? 0 : y1;
    y2_ = std::fabs(y2) < tiny ? 0 : y2;
}

} // namespace vurovo
