// MTableRealFFT: the in-place real FFT whose tables are set up for the current block size; packed
// spectrum with the negative-exponent kernel.
#pragma once

#include <vector>

#include "engine/curves/mfastfourier.h"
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

    // Takes the shared tables for blocks of `count` samples and sizes the work buffer, so that the
    // transforms of that size allocate nothing; false (and size 0) for a count that is not a power of
    // two between 8 and 524288.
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
    const mfft::Plan* realPlan = nullptr; // complex size N/2, for the real transform
    std::vector<float> scratch; // 2N floats: enough for the complex transform of N values too
    uint32_t log2Size = 0;
    bool valid = false;
};
