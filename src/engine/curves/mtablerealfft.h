// MTableRealFFT: the in-place real FFT whose twiddle factors come from a quarter-wave cosine table
// kept for the current block size; packed spectrum with the negative-exponent kernel.
#pragma once

#include <vector>

#include "engine/curves/mspectrumtransform.h"

// A plain class owned by whoever creates it (the offline convolution keeps one per block size); one
// thread at a time. Block sizes are powers of two from 8 to 524288.
class MTableRealFFT : public MSpectrumTransform {
public:
    static constexpr int32_t kMinLog2Size = 3;
    static constexpr int32_t kMaxLog2Size = 19;

    MTableRealFFT() : MTableRealFFT(1024) {}
    explicit MTableRealFFT(int32_t count);
    ~MTableRealFFT() override;

    // Builds the cosine table for blocks of `count` samples; false (and size 0) for a count that is
    // not a power of two between 8 and 524288.
    bool setUp(int32_t count);
    bool isValid() const { return valid; }

    // In place only. Forward: X[0], X[N/2], then re and im of X[k]; inverse returns the samples.
    bool transform(bool forward, float* input, float* output, int32_t count) override;
    double getMagnitudes(float* spectrum, float* output, int32_t count) override;
    double getLevels(float* spectrum, float* output, int32_t count) override;
    void getBin(float* spectrum, int32_t index, double* re, double* im) override;
    void setBin(float* spectrum, int32_t index, double re, double im) override;

    // Complex FFT of 2^M interleaved values for the current size 2^M: forward with the negative
    // exponent, unscaled; inverse scaled by 1 / 2^M. False when the set-up is not valid.
    bool complexForward(float* data);
    bool complexInverse(float* data);

private:
    // n complex values in place, n a power of two no larger than the table's size.
    void complexTransform(float* data, int32_t n, bool positiveExponent) const;
    float cosAt(int32_t index) const; // cos (2π index / N), index 0 … N/2
    float sinAt(int32_t index) const; // sin (2π index / N), index 0 … N/2

    std::vector<float> cosTable; // N/4 + 1 values
    std::vector<float> twiddleCos; // cos and sin of 2π i / N, i = 0 … N/2 − 1
    std::vector<float> twiddleSin;
    uint32_t log2Size = 0;
    bool valid = false;
};
