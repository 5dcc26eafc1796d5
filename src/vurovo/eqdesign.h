// The equaliser band designs: one set of formulas for the engine's bands and the program's filter
// designer, so that the curve the EQ window draws is the filter that is heard. Header only, so that
// both layers include it without either linking the other.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace vurovo::eqdesign {

constexpr double kPi = 3.141592653589793;

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
struct Biquad {
    double b[3] = {1, 0, 0};
    double a[3] = {1, 0, 0};
};

// The band kinds: 0 resonator (band pass), 1 peaking, 2 high shelf, 3 low shelf, 4 low cut (high
// pass), 5 high cut (low pass). Gains are in dB, frequencies in Hz.
struct Band {
    int kind = 1;
    double sampleRate = 44100;
    double frequency = 1000;
    double gainDb = 0;
    double width = 0;          // kinds 0 and 1: the quality, q = max(width x qScale, minQ)
    double minQ = 0.33;
    double qScale = 36.0;
    double gainMin = -24.0;    // kinds 4 and 5: the gain range their bandwidth follows
    double gainMax = 24.0;
    double bandwidthLow = 0;   // kind 0: the range its bandwidth is a share of; unset (high <= low):
    double bandwidthHigh = 0;  // the band's own frequency
};

// Exchanges the sections for a cut and scales both by the lower one's first entry.
inline Biquad normalised(double upper[3], double lower[3], bool cut)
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

// A peak or dip of gainDb at f whose curve reaches exactly ±gainDb there; flat within ±0.8 dB.
inline Biquad peaking(double sampleRate, double gainDb, double f, double q)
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

// Factor 30 lifts the frequencies above fc, factor 0.1 those below it; flat within ±0.3 dB.
inline Biquad shelving(double sampleRate, double gainDb, double fc, double factor)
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

// The classic biquads from a band edge pair (f1, f2), by kind: 4 and 9 high pass, 5 and 8 low pass,
// 7 one-pole smoother, 10 band pass, 11 first-order band pass, 12 notch, 13 resonator. a0 is left as
// computed. False for another kind.
inline bool classic(int kind, double f1, double f2, double sampleRate, Biquad& out)
{
    const double fc = (f1 + f2) / 2.0;
    const double k = 2.0 * kPi / sampleRate;
    const double w0 = k * fc;
    const double bwRad = k * (f2 - f1);
    const double cosW = std::cos(w0);
    const double sinW = std::sin(w0);
    const double alpha = sinW * std::sinh(0.6931471805599453 * bwRad * w0 / (2.0 * sinW));
    double* b = out.b;
    double* a = out.a;
    a[0] = 1.0 + alpha, a[1] = -2.0 * cosW, a[2] = 1.0 - alpha;
    switch (kind) {
    case 4:
    case 9: b[0] = (1 + cosW) / 2, b[1] = -1 - cosW, b[2] = (1 + cosW) / 2; return true;
    case 5:
    case 8: b[0] = (1 - cosW) / 2, b[1] = 1 - cosW, b[2] = (1 - cosW) / 2; return true;
    case 7: {
        const double t = std::tan(kPi * f2 / sampleRate);
        // A one-pole smoother; its feedback is stored in the H(z) convention, hence the minus.
        b[0] = 1, b[1] = 0, b[2] = 0;
        a[0] = 1, a[1] = -(1 - t) / (1 + t), a[2] = 0;
        return true;
    }
    case 10: b[0] = alpha, b[1] = 0, b[2] = -alpha; return true;
    case 11: {
        const double t1 = std::tan(kPi * f1 / sampleRate);
        const double t2 = std::tan(kPi * f2 / sampleRate);
        const double g = (1 + t1) * (1 + t2);
        b[0] = t2 / g, b[1] = 0, b[2] = -t2 / g;
        // A first-order high-pass at f1 times a first-order low-pass at f2, in the H(z) convention.
        a[0] = 1, a[1] = -((1 + t1) * (1 - t2) + (1 - t1) * (1 + t2)) / g, a[2] = (1 - t1) * (1 - t2) / g;
        return true;
    }
    case 12: b[0] = 1, b[1] = -2 * cosW, b[2] = 1; return true;
    case 13: {
        const double e = std::tan(bwRad / 2.0);
        b[0] = e / (1 + e), b[1] = 0, b[2] = -e / (1 + e);
        a[0] = 1, a[1] = -2 * cosW / (1 + e), a[2] = (1 - e) / (1 + e);
        return true;
    }
    default: return false;
    }
}

// The design of one equaliser band (kinds 0 to 5); another kind gives the pass-through. a0 is 1
// except for the cuts (kinds 4 and 5), whose a0 is left as computed.
inline Biquad design(const Band& band)
{
    const double rate = band.sampleRate;
    // Peaks and shelves stay below the Nyquist frequency, where their prewarping has a pole.
    const double f = std::min(band.frequency, 0.4999 * rate);
    switch (band.kind) {
    case 0: {
        // The resonator: zeros at DC and Nyquist, poles of radius r at f; its gain at f is the band gain.
        const double range = band.bandwidthHigh > band.bandwidthLow ? band.bandwidthHigh - band.bandwidthLow : f;
        const double bw = range * (1.0 - (band.width * 0.4925 + 0.5));
        const double r = std::exp(-2.0 * kPi * bw / rate);
        const double w = 2.0 * kPi * f / rate;
        const double c = std::cos(w) * (-4.0 * r / (1.0 + r));
        // Scaled so that the response at f is the gain: |1 - z^-2| / |1 + c z^-1 + r z^-2| there.
        const std::complex<double> z1 = std::polar(1.0, -w), z2 = std::polar(1.0, -2.0 * w);
        const double atF = std::abs(1.0 - z2) / std::abs(1.0 + c * z1 + r * z2);
        const double g = atF > 0 ? std::pow(10.0, band.gainDb / 20.0) / atF : 0.0;
        Biquad result;
        result.b[0] = g, result.b[1] = 0.0, result.b[2] = -g;
        result.a[0] = 1.0, result.a[1] = c, result.a[2] = r;
        return result;
    }
    case 1: return peaking(rate, band.gainDb, f, std::max(band.width * band.qScale, band.minQ));
    case 2: return shelving(rate, band.gainDb, std::max(f, 50.0), 30.0);
    case 3: return shelving(rate, band.gainDb, f, 0.1);
    case 4:
    case 5: {
        // The corner is kept between 50 Hz and 50 Hz below Nyquist (a high cut at most 12 kHz); the
        // bandwidth, and with it the slope, follows the gain.
        const double nyquistEdge = rate / 2.0 - 50.0;
        double corner = band.frequency;
        if (corner < 50.0)
            corner = 50.0;
        else if (band.kind == 4 ? corner > nyquistEdge : corner > 12000.0)
            corner = band.kind == 4 ? nyquistEdge : 12000.0;
        if (band.kind == 5 && corner > nyquistEdge)
            corner = nyquistEdge;
        const double bw = 7600.0 * (1.0 + 0.8 * (rate - 44100.0) / 44100.0) -
                          3000.0 * ((band.gainDb - band.gainMin) / (band.gainMax - band.gainMin) - 0.5);
        Biquad result;
        classic(band.kind, corner - bw, corner + bw, rate, result);
        return result;
    }
    default: return {};
    }
}

} // namespace vurovo::eqdesign
