// mfft: the shared engine under the real FFTs and the Hartley transform: per-size twiddle tables built
// once for the whole process, and radix-4 passes with SSE2 or (chosen at run time) AVX2 kernels.
#pragma once

#include <cstdint>

namespace mfft {

// The tables of one complex size n = 2^log2n, shared by every transform of that size (and of the real
// size 2n). Built once on first use, never changed or freed afterwards, so any thread may read them.
struct Plan {
    uint32_t log2n = 0;
    int32_t n = 0;
    // n/4 interleaved complex values each: e^(−2πi p/n), e^(−2πi 2p/n), e^(−2πi 3p/n) for p < n/4.
    // A pass over sub-blocks of L = n/s values reads them at p × s.
    const float* w1 = nullptr;
    const float* w2 = nullptr;
    const float* w3 = nullptr;
    // n/2 + 1 interleaved complex values (−sin, −cos) of 2πk/(2n): the factors that split the
    // spectrum of n complex values into that of 2n real samples.
    const float* split = nullptr;
};

// Complex sizes up to 2^29 (real blocks of 2^30 samples).
constexpr uint32_t kMaxLog2 = 29;

// The shared tables for n = 2^log2n, built on the first call for that size; null above kMaxLog2.
// Thread-safe; allocates only on the first call for a size.
const Plan* planFor(uint32_t log2n);

// The instruction sets the kernels are built for. The best one the processor has is chosen once;
// tests may pin another to check each.
enum class InstructionSet { sse2, avx2 };
bool isSupported(InstructionSet set);
// False (and no change) when the processor lacks the set.
bool select(InstructionSet set);
InstructionSet selected();

// The complex FFT of plan.n interleaved values from `in` to `out` (they may be the same array);
// `scratch` holds 2n floats and overlaps neither. Forward has the negative exponent; inverse the
// positive one, unscaled. `in` is left as it was unless it is `out`.
void complexTransform(const Plan& plan, const float* in, float* out, float* scratch, bool inverse);

// The real FFT of 2n samples in place (plan of size n, scratch of 2n floats). Packed spectrum:
// X[0], X[n], then re and im of X[k] for 0 < k < n; the kernel's exponent is negative, or positive
// when `positiveKernel`. The inverse takes that layout back to the samples, scaled by 1 / 2n.
void realForward(const Plan& plan, float* data, float* scratch, bool positiveKernel);
void realInverse(const Plan& plan, float* data, float* scratch, bool positiveKernel);

// The Hartley transform of 2n samples from `in` to `out` (the same array or apart), every value times
// `scale`; scratch holds 4n floats and overlaps neither.
void hartley(const Plan& plan, const float* in, float* out, float* scratch, float scale);

} // namespace mfft
