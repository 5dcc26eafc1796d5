// The table-driven real FFT: bit reversal from an 8-bit table, radix-2 passes over a quarter-wave
// cosine table, and the split stage between the N/2 complex values and the N real samples.
#include "engine/curves/mtablerealfft.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/curves/mrealfft.h"

namespace {

constexpr std::array<uint8_t, 256> makeBitReversal()
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b))
                r |= 0x80 >> b;
        table[i] = uint8_t(r);
    }
    return table;
}
constexpr std::array<uint8_t, 256> kBitReversal = makeBitReversal();

// i with its low `bits` bits reversed (bits <= 24).
inline uint32_t reverseBits(uint32_t i, uint32_t bits)
{
    const uint32_t r = (uint32_t(kBitReversal[i & 0xFF]) << 16) | (uint32_t(kBitReversal[(i >> 8) & 0xFF]) << 8) |
                       uint32_t(kBitReversal[(i >> 16) & 0xFF]);
    return r >> (24 - bits);
}

} // namespace

MTableRealFFT::MTableRealFFT(int32_t count) { setUp(count); }

MTableRealFFT::~MTableRealFFT() = default;

bool MTableRealFFT::setUp(int32_t count)
{
    cosTable.clear();
    twiddleCos.clear();
    twiddleSin.clear();
    valid = false;
    size = 0;
    log2Size = 0;
    if (count <= 0)
        return false;
    const auto m = int32_t(std::log(double(count)) / 0.6931471805599453 + 0.5);
    if (m < kMinLog2Size || m > kMaxLog2Size || count != (int32_t(1) << m))
        return false;
    const int32_t quarter = count / 4;
    cosTable.resize(size_t(quarter) + 1);
    for (int32_t i = 0; i <= quarter; ++i)
        cosTable[size_t(i)] = float(std::cos(2.0 * 3.141592653589793 * i / count));
    cosTable[size_t(quarter)] = 0.0f; // exactly zero at a quarter wave
    log2Size = uint32_t(m);
    size = count;
    // The half-wave twiddles, unfolded from the quarter-wave table so the passes read them without
    // branches.
    twiddleCos.resize(size_t(count / 2));
    twiddleSin.resize(size_t(count / 2));
    for (int32_t i = 0; i < count / 2; ++i) {
        twiddleCos[size_t(i)] = cosAt(i);
        twiddleSin[size_t(i)] = sinAt(i);
    }
    valid = true;
    return true;
}

float MTableRealFFT::cosAt(int32_t index) const
{
    const int32_t quarter = size / 4;
    return index <= quarter ? cosTable[size_t(index)] : -cosTable[size_t(2 * quarter - index)];
}

float MTableRealFFT::sinAt(int32_t index) const
{
    const int32_t quarter = size / 4;
    return index <= quarter ? cosTable[size_t(quarter - index)] : cosTable[size_t(index - quarter)];
}

void MTableRealFFT::complexTransform(float* data, int32_t n, bool positiveExponent) const
{
    uint32_t bits = 0;
    while ((int32_t(1) << bits) < n)
        ++bits;
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
        const uint32_t j = reverseBits(i, bits);
        if (j > i) {
            std::swap(data[2 * i], data[2 * j]);
            std::swap(data[2 * i + 1], data[2 * j + 1]);
        }
    }
    const float sign = positiveExponent ? 1.0f : -1.0f;
    int32_t m = 1; // size of the transforms done so far
    if (bits % 2 == 1) {
        for (int32_t i = 0; i < n; i += 2) {
            float* a = data + 2 * i;
            const float br = a[2], bi = a[3];
            a[2] = a[0] - br;
            a[3] = a[1] - bi;
            a[0] += br;
            a[1] += bi;
        }
        m = 2;
    }
    // Two radix-2 passes at once (transforms of 2m, then of 4m points), so the data is walked half
    // as often. Twiddles: w1 = w(2m)^j, w2 = w(4m)^j, and w(4m)^(j+m) = ±i × w2.
    for (; m < n; m *= 4) {
        const int32_t strideA = size / (2 * m);
        const int32_t strideB = size / (4 * m);
        for (int32_t block = 0; block < n; block += 4 * m) {
            float* x0 = data + 2 * block;
            float* x1 = x0 + 2 * m;
            float* x2 = x1 + 2 * m;
            float* x3 = x2 + 2 * m;
            for (int32_t j = 0; j < m; ++j) {
                const float w1r = twiddleCos[size_t(j * strideA)], w1i = sign * twiddleSin[size_t(j * strideA)];
                const float w2r = twiddleCos[size_t(j * strideB)], w2i = sign * twiddleSin[size_t(j * strideB)];
                const int32_t r = 2 * j, i = r + 1;
                const float t1r = w1r * x1[r] - w1i * x1[i], t1i = w1r * x1[i] + w1i * x1[r];
                const float t3r = w1r * x3[r] - w1i * x3[i], t3i = w1r * x3[i] + w1i * x3[r];
                const float ar = x0[r] + t1r, ai = x0[i] + t1i;
                const float br = x0[r] - t1r, bi = x0[i] - t1i;
                const float cr = x2[r] + t3r, ci = x2[i] + t3i;
                const float dr = x2[r] - t3r, di = x2[i] - t3i;
                const float ur = w2r * cr - w2i * ci, ui = w2r * ci + w2i * cr;
                const float pr = w2r * dr - w2i * di, pi = w2r * di + w2i * dr;
                const float vr = -sign * pi, vi = sign * pr;
                x0[r] = ar + ur, x0[i] = ai + ui;
                x2[r] = ar - ur, x2[i] = ai - ui;
                x1[r] = br + vr, x1[i] = bi + vi;
                x3[r] = br - vr, x3[i] = bi - vi;
            }
        }
    }
}

bool MTableRealFFT::transform(bool forward, float* input, float* output, int32_t count)
{
    if (input != output || !input)
        return false;
    if (count != size && !setUp(count))
        return false;
    if (!valid)
        return false;
    float* x = input;
    const int32_t n = count / 2; // complex values

    if (forward) {
        complexTransform(x, n, false);
        const float r0 = x[0];
        const float i0 = x[1];
        x[0] = r0 + i0;
        x[1] = r0 - i0;
        for (int32_t k = 1; k < n - k; ++k) {
            const int32_t j = n - k;
            const float ar = x[2 * k], ai = x[2 * k + 1];
            const float br = x[2 * j], bi = x[2 * j + 1];
            const float er = 0.5f * (ar + br), ei = 0.5f * (ai - bi);
            const float orr = 0.5f * (ai + bi), oi = -0.5f * (ar - br);
            const float c = cosAt(k), s = sinAt(k);
            const float tr = c * orr + s * oi;
            const float ti = c * oi - s * orr;
            x[2 * k] = er + tr;
            x[2 * k + 1] = ei + ti;
            x[2 * j] = er - tr;
            x[2 * j + 1] = -(ei - ti);
        }
        x[n + 1] = -x[n + 1]; // the middle bin: its own mirror, conjugated by the kernel
        return true;
    }

    const float x0 = x[0];
    const float xn = x[1];
    x[0] = x0 + xn;
    x[1] = x0 - xn;
    for (int32_t k = 1; k < n - k; ++k) {
        const int32_t j = n - k;
        const float ar = x[2 * k], ai = x[2 * k + 1];
        const float br = x[2 * j], bi = x[2 * j + 1];
        // Even and odd halves (times 2), the odd one turned back by the twiddle.
        const float er = ar + br, ei = ai - bi;
        const float dr = ar - br, di = ai + bi;
        const float c = cosAt(k), s = sinAt(k);
        const float orr = c * dr - s * di;
        const float oi = c * di + s * dr;
        x[2 * k] = er - oi;
        x[2 * k + 1] = ei + orr;
        x[2 * j] = er + oi;
        x[2 * j + 1] = -ei + orr;
    }
    x[n] = 2.0f * x[n];
    x[n + 1] = -2.0f * x[n + 1];
    complexTransform(x, n, true);
    const float scale = float(1.0 / double(int64_t(1) << log2Size));
    for (int32_t i = 0; i < count; ++i)
        x[i] *= scale;
    return true;
}

bool MTableRealFFT::complexForward(float* data)
{
    if (!valid || !data)
        return false;
    complexTransform(data, size, false);
    return true;
}

bool MTableRealFFT::complexInverse(float* data)
{
    if (!valid || !data)
        return false;
    complexTransform(data, size, true);
    const float scale = float(1.0 / double(size));
    for (int32_t i = 0; i < 2 * size; ++i)
        data[i] *= scale;
    return true;
}

double MTableRealFFT::getMagnitudes(float* spectrum, float* output, int32_t count)
{
    if (count >= 2)
        output[0] = spectrum[0];
    return mspectrum::packedMagnitudes(spectrum, output, count, false);
}

double MTableRealFFT::getLevels(float* spectrum, float* output, int32_t count)
{
    if (count >= 2)
        output[0] = spectrum[0];
    return mspectrum::packedMagnitudes(spectrum, output, count, true);
}

void MTableRealFFT::getBin(float* spectrum, int32_t index, double* re, double* im)
{
    *re = spectrum[2 * index];
    *im = spectrum[2 * index + 1];
}

void MTableRealFFT::setBin(float* spectrum, int32_t index, double re, double im)
{
    spectrum[2 * index] = float(re);
    spectrum[2 * index + 1] = float(im);
}
