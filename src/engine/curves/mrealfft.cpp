// The real FFT of N samples with the positive-exponent kernel over the shared FFT engine, and the
// magnitude read-out that the packed layouts share.
#include "engine/curves/mrealfft.h"

#include <cmath>

#include "engine/curves/mfastfourier.h"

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

bool MRealFFT::transform(bool forward, float* input, float* output, int32_t count)
{
    if (input != output || !input || count < 4 || !mIsPowerOfTwo(count))
        return false;
    const mfft::Plan* plan = mfft::planFor(uint32_t(__builtin_ctz(uint32_t(count))) - 1);
    if (!plan)
        return false;
    if (scratch.size() < size_t(count))
        scratch.resize(size_t(count));
    if (forward)
        mfft::realForward(*plan, input, scratch.data(), true);
    else
        mfft::realInverse(*plan, input, scratch.data(), true);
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
