// MHartleyTransform: the fast Hartley transform, its own inverse up to a factor 1 / N.
#pragma once

#include <vector>

#include "engine/curves/mspectrumtransform.h"

// A plain class owned by whoever creates it; one thread at a time. `size` follows the last block; the
// work buffer grows to the longest block seen, so repeated blocks of one length allocate nothing.
class MHartleyTransform : public MSpectrumTransform {
public:
    MHartleyTransform() = default;
    ~MHartleyTransform() override;

    // H[k] = Σ x[n] (cos 2πkn/N + sin 2πkn/N) in natural order; input and output may differ.
    // count must be a power of two.
    bool transform(bool forward, float* input, float* output, int32_t count) override;
    double getMagnitudes(float* spectrum, float* output, int32_t count) override;
    double getLevels(float* spectrum, float* output, int32_t count) override;
    // Bin k is (H[k], H[N − k]); bin 0 is (H[0], 0).
    void getBin(float* spectrum, int32_t index, double* re, double* im) override;
    void setBin(float* spectrum, int32_t index, double re, double im) override;

    // Zeroes every bin outside low … high of a spectrum of n values (n a power of two).
    static void clearBins(uint32_t low, uint32_t high, int32_t n, float* spectrum);

private:
    std::vector<float> scratch;
};
