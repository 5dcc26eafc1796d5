// The FFT passes built for AVX2 with FMA: four complex values per vector. Everything in this file is
// compiled for those instructions; the dispatcher calls it only where the processor has them.
// System headers come first, outside the target switch, so that no inline library function is
// compiled for AVX2 here and then chosen by the linker for the other files.
#include <cstdint>
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "engine/curves/mfourierpasses.h"

namespace {

struct Avx2Ops {
    static constexpr int32_t kWidth = 4;
    using V = __m256;
    struct Twiddle {
        __m256 re, im; // each broadcast
    };
    static V load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, V a) { _mm256_storeu_ps(p, a); }
    static V add(V a, V b) { return _mm256_add_ps(a, b); }
    static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static V scale(V a, float s) { return _mm256_mul_ps(a, _mm256_set1_ps(s)); }
    static V oddSigns() { return _mm256_setr_ps(0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f); }
    static V swapped(V a) { return _mm256_permute_ps(a, _MM_SHUFFLE(2, 3, 0, 1)); }
    static V conj(V a) { return _mm256_xor_ps(a, oddSigns()); }
    static V timesMinusI(V a) { return _mm256_xor_ps(swapped(a), oddSigns()); }
    static V reverse(V a)
    {
        return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(a), _MM_SHUFFLE(0, 1, 2, 3)));
    }
    static Twiddle twiddle(const float* w) { return {_mm256_broadcast_ss(w), _mm256_broadcast_ss(w + 1)}; }
    // fmaddsub subtracts in the real lanes and adds in the imaginary ones; fmsubadd the other way
    // round, which is the product with the conjugate.
    template <bool Conj>
    static V mul(V a, Twiddle w)
    {
        const V cross = _mm256_mul_ps(swapped(a), w.im);
        return Conj ? _mm256_fmsubadd_ps(a, w.re, cross) : _mm256_fmaddsub_ps(a, w.re, cross);
    }
    template <bool Conj>
    static V mulLanes(V a, const float* w)
    {
        const V both = _mm256_loadu_ps(w);
        return mul<Conj>(a, {_mm256_moveldup_ps(both), _mm256_movehdup_ps(both)});
    }
    // A 4 × 4 transpose of complex values, each moved as one 64-bit element.
    static void storeTransposed(float* out, V y0, V y1, V y2, V y3)
    {
        const __m256d t0 = _mm256_unpacklo_pd(_mm256_castps_pd(y0), _mm256_castps_pd(y1));
        const __m256d t1 = _mm256_unpackhi_pd(_mm256_castps_pd(y0), _mm256_castps_pd(y1));
        const __m256d t2 = _mm256_unpacklo_pd(_mm256_castps_pd(y2), _mm256_castps_pd(y3));
        const __m256d t3 = _mm256_unpackhi_pd(_mm256_castps_pd(y2), _mm256_castps_pd(y3));
        _mm256_storeu_ps(out, _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x20)));
        _mm256_storeu_ps(out + 8, _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x20)));
        _mm256_storeu_ps(out + 16, _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x31)));
        _mm256_storeu_ps(out + 24, _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x31)));
    }
};

} // namespace

namespace mfft {
const Kernels kAvx2Kernels = kernelsFor<Avx2Ops>();
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
