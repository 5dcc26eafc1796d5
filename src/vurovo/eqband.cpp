// The engine's equaliser bands: their designs from the parameter values, and the direct-form filter.
#include "vurovo/eqband.h"

#include "vurovo/eqdesign.h"

#include <algorithm>
#include <cmath>

namespace vurovo {

BiquadCoefficients designBand(int32_t type, int32_t gain, int32_t frequency, int32_t q, double sampleRate)
{
    // The values mean what the channel's controls show and what the EQ window's designer is given.
    const auto unit = [](int32_t value) { return std::clamp(value, 0, 32767) / 32767.0; };
    eqdesign::Band band;
    band.kind = static_cast<int>(std::lround(unit(type) * 5.0));
    band.sampleRate = sampleRate;
    band.frequency = std::min(20.0 + 19980.0 * unit(frequency), sampleRate / 2);
    band.gainDb = 6.0 * ((unit(gain) - 0.5) * 8.0);
    band.width = (unit(q) * 35.67 + 0.33) / 36.0;
    const eqdesign::Biquad d = eqdesign::design(band);
    const BiquadCoefficients c{d.b[0] / d.a[0], d.b[1] / d.a[0], d.b[2] / d.a[0], d.a[1] / d.a[0], d.a[2] / d.a[0]};
    for (double v : {c.b0, c.b1, c.b2, c.a1, c.a2})
        if (!std::isfinite(v))
            return {};
    return c;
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
        c_ = designBand(type_, gain_, frequency_, q_, rate_);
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
