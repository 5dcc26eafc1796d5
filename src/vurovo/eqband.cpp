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

// Channels side by side in vector registers, one channel a lane: two lanes on every x86-64
// processor, four where AVX is there. Every lane computes exactly what the single-channel cascade
// computes (the same operations in the same order), so the width never changes the samples.
typedef double Lanes2 __attribute__((vector_size(16)));
typedef double Lanes4 __attribute__((vector_size(32)));

namespace {

template <typename V>
struct LaneState {
    V b0, b1, b2, a1, a2, x1, x2, y1, y2;
};

template <typename V, int L, int N>
inline __attribute__((always_inline)) void cascadeLanes(LaneState<V>* b, float* const* samples, int frames)
{
    for (int i = 0; i < frames; ++i) {
        V x;
        for (int l = 0; l < L; ++l)
            x[l] = samples[l][i];
        for (int k = 0; k < N; ++k) {
            const V y = (b[k].b0 * x + b[k].b1 * b[k].x1 + b[k].b2 * b[k].x2 - b[k].a2 * b[k].y2) - b[k].a1 * b[k].y1;
            b[k].x2 = b[k].x1;
            b[k].x1 = x;
            b[k].y2 = b[k].y1;
            b[k].y1 = y;
            x = y;
        }
        for (int l = 0; l < L; ++l)
            samples[l][i] = static_cast<float>(x[l]);
    }
}

// Brings a band's coefficients up to date and reads its history (x1, x2, y1, y2).
void refresh(EqBand& band, BiquadCoefficients& c, double* history)
{
    band.refreshCoefficients();
    c = band.coefficients();
    band.history(history);
}

template <typename V, int L>
inline __attribute__((always_inline)) void runLanes(const EqLane* lanes, int frames)
{
    // A lane with fewer bands passes the missing ones through unchanged (1, 0, 0 / 0, 0); a lane
    // without a channel filters silence into scratch.
    float silence[kMaxLaneFrames];
    float* samples[L];
    int count = 0;
    for (int l = 0; l < L; ++l) {
        samples[l] = lanes[l].samples ? lanes[l].samples : silence;
        count = std::max(count, lanes[l].samples ? std::min(lanes[l].count, 4) : 0);
    }
    if (count == 0)
        return;
    for (int l = 0; l < L; ++l)
        if (!lanes[l].samples)
            std::fill_n(silence, frames, 0.0f);
    LaneState<V> state[4];
    for (int k = 0; k < count; ++k) {
        LaneState<V>& st = state[k];
        for (int l = 0; l < L; ++l) {
            BiquadCoefficients c;
            double h[4] = {};
            if (lanes[l].samples && k < lanes[l].count)
                refresh(*lanes[l].bands[k], c, h);
            st.b0[l] = c.b0, st.b1[l] = c.b1, st.b2[l] = c.b2, st.a1[l] = c.a1, st.a2[l] = c.a2;
            st.x1[l] = h[0], st.x2[l] = h[1], st.y1[l] = h[2], st.y2[l] = h[3];
        }
    }
    switch (count) {
    case 1: cascadeLanes<V, L, 1>(state, samples, frames); break;
    case 2: cascadeLanes<V, L, 2>(state, samples, frames); break;
    case 3: cascadeLanes<V, L, 3>(state, samples, frames); break;
    default: cascadeLanes<V, L, 4>(state, samples, frames); break;
    }
    for (int k = 0; k < count; ++k)
        for (int l = 0; l < L; ++l)
            if (lanes[l].samples && k < lanes[l].count)
                lanes[l].bands[k]->setHistory(state[k].x1[l], state[k].x2[l], state[k].y1[l], state[k].y2[l]);
}

__attribute__((target("avx"))) void runFourLanes(const EqLane* lanes, int frames) { runLanes<Lanes4, 4>(lanes, frames); }

void runTwoLanes(const EqLane* lanes, int frames) { runLanes<Lanes2, 2>(lanes, frames); }

const bool haveAvx = [] {
    __builtin_cpu_init(); // this runs among the library's constructors
    return __builtin_cpu_supports("avx") != 0;
}();

} // namespace

void processCascadeLanes(const EqLane* lanes, int frames)
{
    frames = std::clamp(frames, 0, kMaxLaneFrames);
    if (haveAvx) {
        runFourLanes(lanes, frames);
    } else {
        runTwoLanes(lanes, frames);
        runTwoLanes(lanes + 2, frames);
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
