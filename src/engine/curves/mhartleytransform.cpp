// The fast Hartley transform, read off the real FFT of the block: H[k] = Re X[k] − Im X[k] and
// H[N − k] = Re X[k] + Im X[k] for the negative-exponent spectrum X.
#include "engine/curves/mhartleytransform.h"

#include <cmath>

#include "engine/curves/mfastfourier.h"

MHartleyTransform::~MHartleyTransform() = default;

bool MHartleyTransform::transform(bool forward, float* input, float* output, int32_t count)
{
    if (!input || !output || !mIsPowerOfTwo(count))
        return false;
    size = count;
    const float scale = forward ? 1.0f : 1.0f / float(count);
    if (count <= 2) {
        const float a = input[0], b = count == 2 ? input[1] : 0.0f;
        output[0] = scale * (a + b);
        if (count == 2)
            output[1] = scale * (a - b);
        return true;
    }
    const mfft::Plan* plan = mfft::planFor(uint32_t(__builtin_ctz(uint32_t(count))) - 1);
    if (!plan)
        return false;
    if (scratch.size() < 2 * size_t(count))
        scratch.resize(2 * size_t(count));
    mfft::hartley(*plan, input, output, scratch.data(), scale);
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
