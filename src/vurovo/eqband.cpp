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

namespace {

struct BandState {
    BiquadCoefficients c;
    double x1, x2, y1, y2;
};

template <int N>
void cascade(BandState* b, float* samples, int frames)
{
    for (int i = 0; i < frames; ++i) {
        double x = samples[i];
        for (int k = 0; k < N; ++k) {
            // The term of the last output comes last: it is the recursion every sample waits for.
            const double y = (b[k].c.b0 * x + b[k].c.b1 * b[k].x1 + b[k].c.b2 * b[k].x2 - b[k].c.a2 * b[k].y2) -
                             b[k].c.a1 * b[k].y1;
            b[k].x2 = b[k].x1;
            b[k].x1 = x;
            b[k].y2 = b[k].y1;
            b[k].y1 = y;
            x = y;
        }
        samples[i] = static_cast<float>(x);
    }
}

} // namespace

// Two doubles in one register: the lanes are two channels' bands.
typedef double Pair __attribute__((vector_size(16)));

namespace {

struct PairState {
    Pair b0, b1, b2, a1, a2, x1, x2, y1, y2;
};

template <int N>
void cascadePair(PairState* b, float* first, float* second, int frames)
{
    for (int i = 0; i < frames; ++i) {
        Pair x = {first[i], second[i]};
        for (int k = 0; k < N; ++k) {
            const Pair y = (b[k].b0 * x + b[k].b1 * b[k].x1 + b[k].b2 * b[k].x2 - b[k].a2 * b[k].y2) - b[k].a1 * b[k].y1;
            b[k].x2 = b[k].x1;
            b[k].x1 = x;
            b[k].y2 = b[k].y1;
            b[k].y1 = y;
            x = y;
        }
        first[i] = static_cast<float>(x[0]);
        second[i] = static_cast<float>(x[1]);
    }
}

// Brings a band's coefficients up to date and reads its history (x1, x2, y1, y2).
void refresh(EqBand& band, BiquadCoefficients& c, double* history)
{
    band.refreshCoefficients();
    c = band.coefficients();
    band.history(history);
}

} // namespace

void processCascadePair(EqBand* const* first, int firstCount, float* firstSamples, EqBand* const* second,
                        int secondCount, float* secondSamples, int frames)
{
    firstCount = firstCount < 4 ? firstCount : 4;
    secondCount = secondCount < 4 ? secondCount : 4;
    const int count = firstCount > secondCount ? firstCount : secondCount;
    // A channel with fewer bands passes the missing ones through unchanged (1, 0, 0 / 0, 0).
    PairState state[4];
    for (int k = 0; k < count; ++k) {
        BiquadCoefficients c[2];
        double h[2][4] = {};
        EqBand* bands[2] = {k < firstCount ? first[k] : nullptr, k < secondCount ? second[k] : nullptr};
        for (int lane = 0; lane < 2; ++lane)
            if (bands[lane])
                refresh(*bands[lane], c[lane], h[lane]);
        state[k] = {Pair{c[0].b0, c[1].b0}, Pair{c[0].b1, c[1].b1}, Pair{c[0].b2, c[1].b2},
                    Pair{c[0].a1, c[1].a1}, Pair{c[0].a2, c[1].a2}, Pair{h[0][0], h[1][0]},
                    Pair{h[0][1], h[1][1]}, Pair{h[0][2], h[1][2]}, Pair{h[0][3], h[1][3]}};
    }
    switch (count) {
    case 1: cascadePair<1>(state, firstSamples, secondSamples, frames); break;
    case 2: cascadePair<2>(state, firstSamples, secondSamples, frames); break;
    case 3: cascadePair<3>(state, firstSamples, secondSamples, frames); break;
    case 4: cascadePair<4>(state, firstSamples, secondSamples, frames); break;
    default: return;
    }
    constexpr double tiny = 1e-30;
    for (int k = 0; k < count; ++k) {
        EqBand* bands[2] = {k < firstCount ? first[k] : nullptr, k < secondCount ? second[k] : nullptr};
        for (int lane = 0; lane < 2; ++lane) {
            if (!bands[lane])
                continue;
            bands[lane]->x1_ = state[k].x1[lane];
            bands[lane]->x2_ = state[k].x2[lane];
            bands[lane]->y1_ = std::fabs(state[k].y1[lane]) < tiny ? 0 : state[k].y1[lane];
            bands[lane]->y2_ = std::fabs(state[k].y2[lane]) < tiny ? 0 : state[k].y2[lane];
        }
    }
}

void processCascade(EqBand* const* bands, int count, float* samples, int frames)
{
    BandState state[4];
    count = count < 4 ? count : 4;
    for (int k = 0; k < count; ++k) {
        EqBand& band = *bands[k];
        band.refreshCoefficients();
        state[k] = {band.c_, band.x1_, band.x2_, band.y1_, band.y2_};
    }
    switch (count) {
    case 1: cascade<1>(state, samples, frames); break;
    case 2: cascade<2>(state, samples, frames); break;
    case 3: cascade<3>(state, samples, frames); break;
    case 4: cascade<4>(state, samples, frames); break;
    default: return;
    }
    constexpr double tiny = 1e-30;
    for (int k = 0; k < count; ++k) {
        EqBand& band = *bands[k];
        band.x1_ = state[k].x1;
        band.x2_ = state[k].x2;
        band.y1_ = std::fabs(state[k].y1) < tiny ? 0 : state[k].y1;
        band.y2_ = std::fabs(state[k].y2) < tiny ? 0 : state[k].y2;
    }
}

void EqBand::refreshCoefficients()
{
    if (dirty_) {
        c_ = designBand(type_, rate_, bandFrequency(frequency_), bandGainDb(gain_), bandQ(q_));
        dirty_ = false;
    }
}

void EqBand::process(float* samples, int frames)
{
    refreshCoefficients();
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
