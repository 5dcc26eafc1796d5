// The defaults of the spectrum transform interface and its two read-outs built on getBin.
#include "engine/curves/mspectrumtransform.h"

#include <cmath>

namespace {

const float kBands8[] = {125, 250, 500, 1000, 2000, 4000, 8000, 16000, 22500};
const float kBands15[] = {65, 125, 200, 250, 400, 500, 800, 1000, 1600, 2000, 4000, 6300, 8000, 10000, 16000, 22500};
const float kBands31[] = {20,   25,   31.5, 40,   50,   65,   80,   100,   125,   160,   200,
                          250,  315,  400,  500,  630,  800,  1000, 1250,  1600,  2000,  2500,
                          3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000, 22500};
constexpr int32_t kMaxBands = 31;
constexpr float kSilence = -160.0f;

} // namespace

MSpectrumTransform::~MSpectrumTransform() = default;

bool MSpectrumTransform::transform(bool, float*, float*, int32_t) { return true; }
double MSpectrumTransform::getMagnitudes(float*, float*, int32_t) { return 0.0; }
double MSpectrumTransform::getLevels(float*, float*, int32_t) { return 0.0; }
void MSpectrumTransform::getBin(float*, int32_t, double*, double*) {}
void MSpectrumTransform::setBin(float*, int32_t, double, double) {}

void MSpectrumTransform::getMagnitudeAndPhase(float* spectrum, int32_t, int32_t index, double* magnitude,
                                              double* phase)
{
    double re = 0.0;
    double im = 0.0;
    getBin(spectrum, index, &re, &im);
    *magnitude = std::sqrt(re * re + im * im) * 2.828427125;

    double s = re + im;
    const double d = re - im;
    const double offset = s < 0 ? 180.0 : 360.0;
    if (std::fabs(s) < 1e-32)
        s = 1e-32;
    double p = std::atan(d / s) * 180.0 / 3.141592653589793 + offset;
    if (p >= 360.0)
        p -= 360.0;
    // Bin 0 has no period to spread the phase over.
    if (index != 0)
        p /= double(index);
    *phase = p;
}

bool MSpectrumTransform::getBandLevels(const float* magnitudes, int32_t blockSize, float* levels, int32_t bandCount,
                                       double sampleRate)
{
    if (bandCount < 1 || bandCount > kMaxBands || blockSize < 2 || !magnitudes || !levels)
        return false;
    const float* table = bandCount == 8 ? kBands8 : bandCount == 15 ? kBands15 : kBands31;

    // The buffer holds the bins below the Nyquist frequency only; never read past them.
    const int32_t binCount = blockSize / 2;
    const double binWidth = sampleRate / blockSize;
    float level = kSilence;
    int32_t bin = 0;
    for (int32_t i = 1; i <= bandCount; ++i) {
        const float upper = std::exp((std::log(table[i - 1]) + std::log(table[i])) / 2.0f);
        double sum = 0.0;
        int32_t taken = 0;
        while (bin < binCount && (bin + 1) * binWidth <= upper) {
            sum += magnitudes[bin];
            ++bin;
            ++taken;
        }
        if (taken > 0) {
            const double mean = sum / taken;
            level = mean > 0.000335 ? float(20.0 * std::log(mean)) : kSilence;
        }
        levels[i - 1] = level;
    }
    return true;
}
