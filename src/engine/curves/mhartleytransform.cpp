// The fast Hartley transform: bit-reversed copy, length-2 butterflies, then the Bracewell passes
// with rotation-advanced cosines and sines.
#include "engine/curves/mhartleytransform.h"

#include <cmath>
#include <utility>

MHartleyTransform::~MHartleyTransform() = default;

bool MHartleyTransform::transform(bool forward, float* input, float* output, int32_t count)
{
    if (!input || !output || !mIsPowerOfTwo(count))
        return false;
    size = count;
    const int32_t n = count;
    int32_t bits = 0;
    while ((int32_t(1) << bits) < n)
        ++bits;
    auto reversed = [bits](int32_t i) {
        int32_t r = 0;
        for (int32_t b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        return r;
    };
    if (input == output) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t j = reversed(i);
            if (j > i)
                std::swap(output[i], output[j]);
        }
    } else {
        for (int32_t i = 0; i < n; ++i)
            output[reversed(i)] = input[i];
    }
    float* y = output;
    for (int32_t i = 0; i + 1 < n; i += 2) {
        const float a = y[i], b = y[i + 1];
        y[i] = a + b;
        y[i + 1] = a - b;
    }
    for (int32_t c = 2; c < n; c *= 2) {
        const double step = 3.141592653589793 / c;
        const double rotCos = std::cos(step), rotSin = std::sin(step);
        for (int32_t base = 0; base < n; base += 2 * c) {
            float* block = y + base;
            for (int32_t k : {0, c / 2}) {
                const float a = block[k], b = block[k + c];
                block[k] = a + b;
                block[k + c] = a - b;
            }
            double cs = rotCos, sn = rotSin;
            for (int32_t k = 1; k < c / 2; ++k) {
                const float t1 = float(cs * block[c + k] + sn * block[2 * c - k]);
                const float t2 = float(sn * block[c + k] - cs * block[2 * c - k]);
                block[c + k] = block[k] - t1;
                block[k] = block[k] + t1;
                block[2 * c - k] = block[c - k] - t2;
                block[c - k] = block[c - k] + t2;
                const double next = cs * rotCos - sn * rotSin;
                sn = sn * rotCos + cs * rotSin;
                cs = next;
            }
        }
    }
    if (!forward) {
        const float scale = 1.0f / float(n);
        for (int32_t i = 0; i < n; ++i)
            y[i] *= scale;
    }
    return true;
}

double MHartleyTransform::getMagnitudes(float* spectrum, float* output, int32_t count)
{
    double largest = -3.4028235e38;
    if (count < 2)
        return largest;
    output[0] = spectrum[0];
    for (int32_t k = 1; k < count / 2; ++k) {
        const double a = spectrum[k], b = spectrum[count - k];
        output[k] = float(std::sqrt(a * a + b * b));
        if (output[k] > largest)
            largest = output[k];
    }
    return largest;
}

double MHartleyTransform::getLevels(float* spectrum, float* output, int32_t count)
{
    double largest = -3.4028235e38;
    if (count < 2)
        return largest;
    output[0] = float(20.0 * std::log(double(spectrum[0])));
    for (int32_t k = 1; k < count / 2; ++k) {
        const double a = spectrum[k], b = spectrum[count - k];
        output[k] = float(10.0 * std::log(a * a + b * b));
        if (output[k] > largest)
            largest = output[k];
    }
    return largest;
}

void MHartleyTransform::getBin(float* spectrum, int32_t index, double* re, double* im)
{
    *re = spectrum[index];
    *im = index == 0 ? 0.0 : spectrum[size - index];
}

void MHartleyTransform::setBin(float* spectrum, int32_t index, double re, double im)
{
    spectrum[index] = float(re);
    if (index > 0)
        spectrum[size - index] = float(im);
}

void MHartleyTransform::clearBins(uint32_t low, uint32_t high, int32_t n, float* spectrum)
{
    if (n < 2 || !spectrum)
        return;
    const uint32_t half = uint32_t(n) / 2;
    if (low > 0) {
        spectrum[0] = 0.0f;
        for (uint32_t i = 1; i < low && i < half; ++i)
            spectrum[i] = spectrum[uint32_t(n) - i] = 0.0f;
    }
    for (uint32_t i = high + 1; high < half - 1 && i < half; ++i)
        spectrum[i] = spectrum[uint32_t(n) - i] = 0.0f;
    if (high < half)
        spectrum[half] = 0.0f;
}
