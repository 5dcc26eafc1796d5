// The FFT passes built for SSE2, the x86-64 baseline: two complex values per vector.
#include <emmintrin.h>

#include "engine/curves/mfourierpasses.h"

namespace {

struct Sse2Ops {
    static constexpr int32_t kWidth = 2;
    using V = __m128;
    struct Twiddle {
        __m128 re, im; // each broadcast
    };
    static V load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, V a) { _mm_storeu_ps(p, a); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V scale(V a, float s) { return _mm_mul_ps(a, _mm_set1_ps(s)); }
    static V evenSigns() { return _mm_setr_ps(-0.0f, 0.0f, -0.0f, 0.0f); }
    static V oddSigns() { return _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f); }
    static V swapped(V a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)); }
    static V conj(V a) { return _mm_xor_ps(a, oddSigns()); }
    static V timesMinusI(V a) { return _mm_xor_ps(swapped(a), oddSigns()); }
    static V reverse(V a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 0, 3, 2)); }
    static Twiddle twiddle(const float* w) { return {_mm_set1_ps(w[0]), _mm_set1_ps(w[1])}; }
    // re: a.re w.re − a.im w.im; im: a.im w.re + a.re w.im (the sign of w.im flipped when Conj).
    template <bool Conj>
    static V mul(V a, Twiddle w)
    {
        const V cross = _mm_xor_ps(_mm_mul_ps(swapped(a), w.im), Conj ? oddSigns() : evenSigns());
        return _mm_add_ps(_mm_mul_ps(a, w.re), cross);
    }
    template <bool Conj>
    static V mulLanes(V a, const float* w)
    {
        const V both = _mm_loadu_ps(w);
        return mul<Conj>(a, {_mm_shuffle_ps(both, both, _MM_SHUFFLE(2, 2, 0, 0)),
                             _mm_shuffle_ps(both, both, _MM_SHUFFLE(3, 3, 1, 1))});
    }
    static void storeTransposed(float* out, V y0, V y1, V y2, V y3)
    {
        _mm_storeu_ps(out, _mm_movelh_ps(y0, y1));
        _mm_storeu_ps(out + 4, _mm_movelh_ps(y2, y3));
        _mm_storeu_ps(out + 8, _mm_movehl_ps(y1, y0));
        _mm_storeu_ps(out + 12, _mm_movehl_ps(y3, y2));
    }
};

} // namespace

namespace mfft {
const Kernels kSse2Kernels = kernelsFor<Sse2Ops>();
}
