// The real FFT of N samples: an N/2-point complex FFT with recurrence twiddles, then
// the split step that turns it into the spectrum of N real samples.
#include "engine/curves/mrealfft.h"

#include <cmath>
#include <utility>

namespace mspectrum {

double packedMagnitudes(const float* spectrum, float* output, int32_t count, bool levels)
{
    double largest = -3.4028235e38;
    if (count < 2)
        return largest;
    for (int32_t k = 1; k < count / 2; ++k) {
        const double re = spectrum[2 * k];
        const double im = spectrum[2 * k + 1];
        const double power = re * re + im * im;
        const double value = levels ? 10.0 * std::log(power) : std::sqrt(power);
        output[k] = float(value);
        if (output[k] > largest)
            largest = output[k];
    }
    return largest;
}

} // namespace mspectrum

MRealFFT::~MRealFFT() = default;

void MRealFFT::complexTransform(float* data, int32_t n, int sign)
{
    const int32_t length = 2 * n;
    // Bit-reversal permutation of the complex values.
    for (int32_t i = 0, j = 0; i < length; i += 2) {
        if (j > i) {
            std::swap(data[j], data[i]);
            std::swap(data[j + 1], data[i + 1]);
        }
        int32_t m = n;
        while (m >= 2 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
    // Danielson-Lanczos passes; the twiddle advances by w ← w + w × (−2 sin²(θ/2) + i sin θ).
    for (int32_t span = 2; span < length; span *= 2) {
        const int32_t step = 2 * span;
        const double theta = sign * (6.28318530717959 / span);
        const double half = std::sin(0.5 * theta);
        const double wpr = -2.0 * half * half;
        const double wpi = std::sin(theta);
        double wr = 1.0;
        double wi = 0.0;
        for (int32_t m = 0; m < span; m += 2) {
            for (int32_t i = m; i < length; i += step) {
                const int32_t j = i + span;
                const float tr = float(wr * data[j] - wi * data[j + 1]);
                const float ti = float(wr * data[j + 1] + wi * data[j]);
                data[j] = data[i] - tr;
                data[j + 1] = data[i + 1] - ti;
                data[i] += tr;
                data[i + 1] += ti;
            }
            const double old = wr;
            wr = wr * wpr - wi * wpi + wr;
            wi = wi * wpr + old * wpi + wi;
        }
    }
}

bool MRealFFT::transform(bool forward, float* input, float* output, int32_t count)
{
    if (input != output || !input || count < 4 || !mIsPowerOfTwo(count))
        return false;
    float* data = input;
    const int32_t n = count;
    const float c1 = 0.5f;
    float c2;
    double theta = 3.141592653589793 / double(n >> 1);
    if (forward) {
        c2 = -0.5f;
        complexTransform(data, n >> 1, +1);
    } else {
        c2 = 0.5f;
        theta = -theta;
    }
    const double half = std::sin(0.5 * theta);
    const double wpr = -2.0 * half * half;
    const double wpi = std::sin(theta);
    double wr = 1.0 + wpr;
    double wi = wpi;
    // Split step: the pairs k and N/2 − k combine into the spectrum of the real samples.
    for (int32_t k = 1; k < (n >> 2); ++k) {
        const int32_t i1 = 2 * k;
        const int32_t i2 = i1 + 1;
        const int32_t i3 = n - i1;
        const int32_t i4 = i3 + 1;
        const float h1r = c1 * (data[i1] + data[i3]);
        const float h1i = c1 * (data[i2] - data[i4]);
        const float h2r = -c2 * (data[i2] + data[i4]);
        const float h2i = c2 * (data[i1] - data[i3]);
        data[i1] = float(h1r + wr * h2r - wi * h2i);
        data[i2] = float(h1i + wr * h2i + wi * h2r);
        data[i3] = float(h1r - wr * h2r + wi * h2i);
        data[i4] = float(-h1i + wr * h2i + wi * h2r);
        const double old = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + old * wpi + wi;
    }
    // The middle bin (k = N/4) combines with itself and keeps its value.
    const float first = data[0];
    if (forward) {
        data[0] = first + data[1];
        data[1] = first - data[1];
    } else {
        data[0] = c1 * (first + data[1]);
        data[1] = c1 * (first - data[1]);
        complexTransform(data, n >> 1, -1);
        const float scale = 2.0f / float(n);
        for (int32_t i = 0; i < n; ++i)
            data[i] *= scale;
    }
    return true;
}

double MRealFFT::getMagnitudes(float* spectrum, float* output, int32_t count)
{
    if (count >= 2)
        output[0] = spectrum[0];
    return mspectrum::packedMagnitudes(spectrum, output, count, false);
}

double MRealFFT::getLevels(float* spectrum, float* output, int32_t count)
{
    if (count >= 2)
        output[0] = float(20.0 * std::log(double(spectrum[0])));
    return mspectrum::packedMagnitudes(spectrum, output, count, true);
}

void MRealFFT::getBin(float* spectrum, int32_t index, double* re, double* im)
{
    *re = spectrum[2 * index];
    *im = spectrum[2 * index + 1];
}

void MRealFFT::setBin(float* spectrum, int32_t index, double re, double im)
{
    spectrum[2 * index] = float(re);
    spectrum[2 * index + 1] = float(im);
}
