// The table-driven real FFT: the complex FFT of the N/2 values that the samples pair into, and the
// split stage between them and the spectrum of the N real samples, over the shared tables.
#include "engine/curves/mtablerealfft.h"

#include <cmath>

#include "engine/curves/mrealfft.h"

MTableRealFFT::MTableRealFFT(int32_t count) { setUp(count); }

MTableRealFFT::~MTableRealFFT() = default;

bool MTableRealFFT::setUp(int32_t count)
{
    realPlan = nullptr;
    valid = false;
    size = 0;
    log2Size = 0;
    if (count <= 0)
        return false;
    const auto m = int32_t(std::log(double(count)) / 0.6931471805599453 + 0.5);
    if (m < kMinLog2Size || m > kMaxLog2Size || count != (int32_t(1) << m))
        return false;
    realPlan = mfft::planFor(uint32_t(m - 1));
    scratch.assign(2 * size_t(count), 0.0f);
    log2Size = uint32_t(m);
    size = count;
    valid = true;
    return true;
}

bool MTableRealFFT::transform(bool forward, float* input, float* output, int32_t count)
{
    if (input != output || !input)
        return false;
    if (count != size && !setUp(count))
        return false;
    if (!valid)
        return false;
    if (forward)
        mfft::realForward(*realPlan, input, scratch.data(), false);
    else
        mfft::realInverse(*realPlan, input, scratch.data(), false);
    return true;
}

bool MTableRealFFT::complexForward(float* data)
{
    if (!valid || !data)
        return false;
    mfft::complexTransform(*mfft::planFor(log2Size), data, data, scratch.data(), false);
    return true;
}

bool MTableRealFFT::complexInverse(float* data)
{
    if (!valid || !data)
        return false;
    mfft::complexTransform(*mfft::planFor(log2Size), data, data, scratch.data(), true);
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
