// MRealFFT: the in-place real FFT with twiddle factors from a trigonometric recurrence; packed
// spectrum with the positive-exponent kernel.
#pragma once

#include "engine/curves/mspectrumtransform.h"

// A plain class owned by whoever creates it; one thread at a time. Needs no tables: the block length
// comes with each call.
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
    // The complex transform of n interleaved values in place; sign +1 or −1 for the kernel's exponent.
    static void complexTransform(float* data, int32_t n, int sign);
};

// Shared by the packed layouts: the largest of output[1 … count/2 − 1].
namespace mspectrum {
double packedMagnitudes(const float* spectrum, float* output, int32_t count, bool levels);
}
