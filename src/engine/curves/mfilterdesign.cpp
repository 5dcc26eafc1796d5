// The filter designs: equaliser bands (resonator, peaking, shelves, cuts) and the classic biquad
// kinds, whose formulas the engine's equaliser shares (vurovo/eqdesign.h), and the windowed-sinc
// FIR low-pass.
#include <algorithm>
#include <cmath>

#include "engine/curves/mdigitalfilter.h"
#include "vurovo/eqdesign.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

void MDigitalFilter::makeBiquad()
{
    // The band designs write three coefficients on each side.
    if (numeratorOrder != 2 || denominatorOrder != 2) {
        setOrders(2, 2);
        structure = kIir;
    }
}

void MDigitalFilter::design(int32_t newKind, float newFrequency, float newGain, float newWidth)
{
    kind = newKind;
    frequency = newFrequency;
    gain = newGain;
    width = newWidth;
    if (kind < 0 || kind > 5)
        return;
    makeBiquad();
    // The engine's equaliser bands use the same design, so what is drawn is what is heard.
    vurovo::eqdesign::Band band;
    band.kind = kind;
    band.sampleRate = sampleRate;
    band.frequency = frequency;
    band.gainDb = 6.0 * gain;
    band.width = width;
    band.minQ = minQ;
    band.qScale = qScale;
    band.gainMin = gainMin;
    band.gainMax = gainMax;
    band.bandwidthLow = bandwidthLow;
    band.bandwidthHigh = bandwidthHigh;
    const vurovo::eqdesign::Biquad biquad = vurovo::eqdesign::design(band);
    std::copy(biquad.b, biquad.b + 3, numerator.begin());
    std::copy(biquad.a, biquad.a + 3, denominator.begin());
}

void MDigitalFilter::biquadDesign(double f1, double f2)
{
    vurovo::eqdesign::Biquad biquad;
    if (!vurovo::eqdesign::classic(kind, f1, f2, sampleRate, biquad))
        return;
    std::copy(biquad.b, biquad.b + 3, numerator.begin());
    std::copy(biquad.a, biquad.a + 3, denominator.begin());
}

void MDigitalFilter::windowedSincDesign(double cutoff, double p, int32_t taps)
{
    numeratorOrder = taps - 1;
    denominatorOrder = 0;
    length = taps;
    numerator.assign(size_t(taps), 0.0);
    denominator.assign(1, 1.0);
    inputHistory.assign(size_t(taps), 0.0f);
    outputHistory.clear();
    const int32_t m = taps / 2;
    for (int32_t i = 0; i < m; ++i) {
        const double x = 2.0 * kPi * cutoff * (i - m);
        const double sinc = x == 0.0 ? 1.0 : std::sin(x) / x;
        const double px = p * x;
        const double divisor = 1.0 - 4.0 * px * px / 9.869604401089358;
        const double window = divisor == 0.0 ? 0.7853981633974483 : std::cos(px) / divisor;
        numerator[size_t(i)] = numerator[size_t(taps - 1 - i)] = sinc * window;
    }
    if (taps % 2 == 1)
        numerator[size_t(m)] = 1.0;
    double sum = 0.0;
    for (double tap : numerator)
        sum += tap;
    if (sum != 0.0)
        for (double& tap : numerator)
            tap /= sum;
}
