// The entry points that each instruction-set build of the FFT passes offers to the dispatcher in
// mfastfourier.cpp.
#pragma once

#include "engine/curves/mfastfourier.h"

namespace mfft {

// One table per instruction set, filled in the file compiled for it.
struct Kernels {
    void (*complexTransform)(const Plan& plan, const float* in, float* out, float* scratch, bool inverse);
    // The split step between n complex values and 2n real samples, in place: forward after the
    // complex FFT, inverse (scaled by `scale`) before it.
    void (*realSplit)(const Plan& plan, float* data, bool inverse, bool positiveKernel, float scale);
    // Hartley values of 2n samples from their packed negative-kernel spectrum, times `scale`.
    void (*hartleyFromPacked)(const float* packed, float* out, int32_t n, float scale);
};

extern const Kernels kSse2Kernels;
extern const Kernels kAvx2Kernels;

} // namespace mfft
