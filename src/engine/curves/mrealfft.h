// MRealFFT: the in-place real FFT of any power-of-two block; packed spectrum with the
// positive-exponent kernel.
#pragma once

#include <vector>

#include "engine/curves/mspectrumtransform.h"

// A plain class owned by whoever creates it; one thread at a time. The block length comes with each
// call; the tables of each length are shared and built on first use, and the work buffer grows to the
// longest block seen, so repeated blocks of one length allocate nothing.
class MRealFFT : public MSpectrumTransform {
public:
    MRealFFT() = default;
    ~MRealFFT() override;

    // In place only (input == output); count a power of two of at least 4. Forward gives
    // X[0], X[N/2], then re and im of X[k] for k = 1 … N/2 − 1, unscaled; inverse returns the samples.
    bool transform(bool forward, float* input, float* output, int32_t count) override;
    double getMagnitudes(float* spectrum, float* output, int32_t count) override;
    double getLevels(float* spectrum, float* output, int32_t count) override;
    void getBin(float* spectrum, int32_t index, double* re, double* im) override;
    void setBin(float* spectrum, int32_t index, double re, double im) override;

private:
    std::vector<float> scratch;
};

// Shared by the packed layouts: the largest of output[1 … count/2 − 1].
namespace mspectrum {
double packedMagnitudes(const float* spectrum, float* output, int32_t count, bool levels);
}
