// The filter designs: equaliser bands (resonator, peaking, shelves, cuts), the classic biquad
// kinds and the windowed-sinc FIR low-pass.
#include <algorithm>
#include <cmath>

#include "engine/curves/mdigitalfilter.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Biquad {
    double b[3] = {1, 0, 0};
    double a[3] = {1, 0, 0};
};

// Exchanges the sections for a cut and scales both by the lower one's first entry.
Biquad normalised(double upper[3], double lower[3], bool cut)
{
    if (cut)
        std::swap_ranges(upper, upper + 3, lower);
    Biquad result;
    const double scale = lower[0];
    for (int i = 0; i < 3; ++i) {
        result.b[i] = upper[i] / scale;
        result.a[i] = lower[i] / scale;
    }
    result.a[0] = 1.0;
    return result;
}

// A peak or dip of gainDb at f whose curve reaches exactly ±gainDb there.
Biquad peakingDesign(double sampleRate, double gainDb, double f, double q)
{
    if (gainDb > -0.8 && gainDb < 0.8)
        return {};
    const double t = 1.0 / sampleRate;
    const double h = std::sqrt(1.0 / q + 1.0);
    const double w0 = (2.0 / t) * std::tan(2.0 * kPi * f * t * 0.5);
    const double w1 = (2.0 / t) * std::tan(2.0 * kPi * (f / h) * t * 0.5);
    double g = std::pow(10.0, gainDb * 0.05);
    if (gainDb < 0)
        g = 1.0 / g;
    const double gb = 0.95 * g;
    const double beta = w0 * w1 * std::sqrt(g * g - gb * gb) / ((w0 * w0 - w1 * w1) * std::sqrt(gb * gb - 1.0));
    const double gamma = beta / g;
    const double p = w0 * w0 * t * t;
    const double s = 4.0 + p;
    const double m = p - 4.0;
    const double n = 2.0 * w0 * t;
    double upper[3] = {beta * (gamma * s + n), 2.0 * beta * gamma * m, beta * (gamma * s - n)};
    double lower[3] = {gamma * (beta * s + n), 2.0 * beta * gamma * m, gamma * (beta * s - n)};
    return normalised(upper, lower, gainDb < 0);
}

// factor 30 lifts the frequencies above fc, factor 0.1 those below it.
Biquad shelvingDesign(double sampleRate, double gainDb, double fc, double factor)
{
    if (gainDb > -0.3 && gainDb < 0.3)
        return {};
    const double t = 1.0 / sampleRate;
    const double wc = (2.0 / t) * std::tan(2.0 * kPi * fc * t / 2.0);
    const double wb = factor * wc;
    double g = std::pow(10.0, gainDb / 20.0);
    if (gainDb < 0)
        g = 1.0 / g;
    const double gb = (gainDb < -3 || gainDb > 3) ? 1.402 : 0.98 * g;
    const double e = wc * wc;
    const double o = wb * wb;
    const double l = g * g;
    const double tb = gb * gb;
    const bool high = factor > 1.0;
    const double d = high ? e * o * (tb * (l + 2 * g - 1) - 2 * g * g * g) + e * e * l * (l - tb) - o * o * l * (tb - 1)
                          : o * o * l * (l - tb) + e * o * (tb * (l - 2 * g - 1) - 2 * g * g * g) + e * e * l * (1 - tb);
    const double u = e * o * (tb - l) / d;
    const double v = std::sqrt(l / ((g - 1) * (g - 1) + 1.0 / u));
    const double w = std::sqrt(u);
    const double m = 2.0 * wb * t;
    const double p = o * t * t;
    double upper[3];
    double lower[3];
    if (high) {
        const double a = (p + 4 * g) * w;
        upper[0] = (m + a) * v, upper[1] = 2 * v * w * (p - 4 * g), upper[2] = (a - m) * v;
        const double b = (p + 4) * v;
        lower[0] = (m + b) * w, lower[1] = 2 * v * w * (p - 4), lower[2] = (b - m) * w;
    } else {
        const double b = (p * g + 4) * w;
        upper[0] = (m + b) * v, upper[1] = 2 * v * w * (p * g - 4), upper[2] = (b - m) * v;
        const double c = (p + 4) * v;
        lower[0] = (m + c) * w, lower[1] = 2 * v * w * (p - 4), lower[2] = (c - m) * w;
    }
    return normalised(upper, lower, gainDb < 0);
}

} // namespace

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
    const double gainDb = 6.0 * gain;
    if (kind < 0 || kind > 5)
        return;
    makeBiquad();
    Biquad band;
    switch (kind) {
    case 0: {
        // The resonator: zeros at DC and Nyquist, poles of radius r at the band frequency.
        const double bw = (bandwidthHigh - bandwidthLow) * (1.0 - (width * 0.4925 + 0.5));
        const double r = std::exp(-2.0 * kPi * bw / sampleRate);
        const double c = std::cos(2.0 * kPi * frequency / sampleRate) * (-4.0 * r / (1.0 + r));
        const double g = (1.0 - r) * std::sqrt(std::max(0.0, 1.0 - c * c / (4.0 * r)));
        band.b[0] = g, band.b[1] = 0.0, band.b[2] = -g;
        band.a[0] = 1.0, band.a[1] = c, band.a[2] = r;
        break;
    }
    case 1: band = peakingDesign(sampleRate, gainDb, frequency, std::max(width * qScale, minQ)); break;
    case 2: band = shelvingDesign(sampleRate, gainDb, std::max(double(frequency), 50.0), 30.0); break;
    case 3: band = shelvingDesign(sampleRate, gainDb, frequency, 0.1); break;
    case 4:
    case 5: {
        const double nyquistEdge = sampleRate / 2.0 - 50.0;
        double f = frequency;
        if (f < 50.0)
            f = 50.0;
        else if (kind == 4 ? f > nyquistEdge : f > 12000.0)
            f = kind == 4 ? nyquistEdge : 12000.0;
        if (kind == 5 && f > nyquistEdge)
            f = nyquistEdge;
        const double bw = 7600.0 * (1.0 + 0.8 * (sampleRate - 44100.0) / 44100.0) -
                          3000.0 * ((gainDb - gainMin) / (gainMax - gainMin) - 0.5);
        biquadDesign(f - bw, f + bw);
        return;
    }
    }
    std::copy(band.b, band.b + 3, numerator.begin());
    std::copy(band.a, band.a + 3, denominator.begin());
}

void MDigitalFilter::biquadDesign(double f1, double f2)
{
    const double fc = (f1 + f2) / 2.0;
    const double k = 2.0 * kPi / sampleRate;
    const double w0 = k * fc;
    const double bwRad = k * (f2 - f1);
    const double cosW = std::cos(w0);
    const double sinW = std::sin(w0);
    const double alpha = sinW * std::sinh(0.6931471805599453 * bwRad * w0 / (2.0 * sinW));
    double b[3];
    double a[3] = {1.0 + alpha, -2.0 * cosW, 1.0 - alpha};
    switch (kind) {
    case 4:
    case 9: b[0] = (1 + cosW) / 2, b[1] = -1 - cosW, b[2] = (1 + cosW) / 2; break;
    case 5:
    case 8: b[0] = (1 - cosW) / 2, b[1] = 1 - cosW, b[2] = (1 - cosW) / 2; break;
    case 7: {
        const double t = std::tan(kPi * f2 / sampleRate);
        // A one-pole smoother; its feedback is stored in the H(z) convention, hence the minus.
        b[0] = 1, b[1] = 0, b[2] = 0;
        a[0] = 1, a[1] = -(1 - t) / (1 + t), a[2] = 0;
        break;
    }
    case 10: b[0] = alpha, b[1] = 0, b[2] = -alpha; break;
    case 11: {
        const double t1 = std::tan(kPi * f1 / sampleRate);
        const double t2 = std::tan(kPi * f2 / sampleRate);
        const double g = (1 + t1) * (1 + t2);
        b[0] = t2 / g, b[1] = 0, b[2] = -t2 / g;
        // A first-order high-pass at f1 times a first-order low-pass at f2, in the H(z) convention.
        a[0] = 1, a[1] = -((1 + t1) * (1 - t2) + (1 - t1) * (1 + t2)) / g, a[2] = (1 - t1) * (1 - t2) / g;
        break;
    }
    case 12: b[0] = 1, b[1] = -2 * cosW, b[2] = 1; break;
    case 13: {
        const double e = std::tan(bwRad / 2.0);
        b[0] = e / (1 + e), b[1] = 0, b[2] = -e / (1 + e);
        a[0] = 1, a[1] = -2 * cosW / (1 + e), a[2] = (1 - e) / (1 + e);
        break;
    }
    default: return;
    }
    std::copy(b, b + 3, numerator.begin());
    std::copy(a, a + 3, denominator.begin());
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
