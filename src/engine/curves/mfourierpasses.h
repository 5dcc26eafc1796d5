// The FFT passes written once over a vector type: radix-4 Stockham passes (natural order in and out,
// no bit reversal), the real split step and the Hartley read-out. Included only by the per-instruction-
// set files, each of which supplies its vector operations.
#pragma once

#include <cstdint>

#include "engine/curves/mfourierkernels.h"

// Internal linkage on purpose: each instruction-set file compiles its own copy of everything here, so
// the linker can never hand an AVX2-built helper to the SSE2 path.
namespace {

// The vector operations over complex values, one complex value wide, for small sizes and the ends of
// loops. Every vector type offers the same: kWidth complex values, interleaved re, im in memory.
struct ScalarOps {
    static constexpr int32_t kWidth = 1;
    struct V {
        float re, im;
    };
    struct Twiddle {
        float re, im;
    };
    static V load(const float* p) { return {p[0], p[1]}; }
    static void store(float* p, V a)
    {
        p[0] = a.re;
        p[1] = a.im;
    }
    static V add(V a, V b) { return {a.re + b.re, a.im + b.im}; }
    static V sub(V a, V b) { return {a.re - b.re, a.im - b.im}; }
    static V scale(V a, float s) { return {a.re * s, a.im * s}; }
    static V conj(V a) { return {a.re, -a.im}; }
    static V timesMinusI(V a) { return {a.im, -a.re}; }
    static V reverse(V a) { return a; }
    static Twiddle twiddle(const float* w) { return {w[0], w[1]}; }
    // a × w, or a × conj(w) when Conj.
    template <bool Conj>
    static V mul(V a, Twiddle w)
    {
        const float wi = Conj ? -w.im : w.im;
        return {a.re * w.re - a.im * wi, a.im * w.re + a.re * wi};
    }
    template <bool Conj>
    static V mulLanes(V a, const float* w)
    {
        return mul<Conj>(a, twiddle(w));
    }
    // out[4l + k] = yk[l]: the four outputs of each lane's butterfly side by side.
    static void storeTransposed(float* out, V y0, V y1, V y2, V y3)
    {
        store(out, y0);
        store(out + 2, y1);
        store(out + 4, y2);
        store(out + 6, y3);
    }
};

// The length-4 DFT of a, b, c, d, in place: forward with the negative exponent.
template <class O, bool Inverse>
inline void butterfly4(typename O::V& a, typename O::V& b, typename O::V& c, typename O::V& d)
{
    const typename O::V apc = O::add(a, c), amc = O::sub(a, c);
    const typename O::V bpd = O::add(b, d), rot = O::timesMinusI(O::sub(b, d));
    a = O::add(apc, bpd);
    c = O::sub(apc, bpd);
    b = Inverse ? O::sub(amc, rot) : O::add(amc, rot);
    d = Inverse ? O::add(amc, rot) : O::sub(amc, rot);
}

// The first pass (sub-blocks of the whole length, stride 1): every lane has its own twiddles, and the
// four outputs of each butterfly are stored side by side.
template <class O, bool Inverse>
void firstPass(const mfft::Plan& plan, const float* src, float* dst)
{
    const int32_t quarter = plan.n / 4;
    for (int32_t p = 0; p < quarter; p += O::kWidth) {
        typename O::V a = O::load(src + 2 * p);
        typename O::V b = O::load(src + 2 * (p + quarter));
        typename O::V c = O::load(src + 2 * (p + 2 * quarter));
        typename O::V d = O::load(src + 2 * (p + 3 * quarter));
        butterfly4<O, Inverse>(a, b, c, d);
        // The outputs in natural order are 0, 1, 2, 3 = a, b, c, d.
        O::storeTransposed(dst + 8 * p, a, O::template mulLanes<Inverse>(b, plan.w1 + 2 * p),
                           O::template mulLanes<Inverse>(c, plan.w2 + 2 * p),
                           O::template mulLanes<Inverse>(d, plan.w3 + 2 * p));
    }
}

// A middle pass over sub-blocks of L = n / stride values: one twiddle per sub-block position p,
// the same for the `stride` interleaved sub-blocks, which are contiguous and fill whole vectors.
template <class O, bool Inverse>
void middlePass(const mfft::Plan& plan, const float* src, float* dst, int32_t length, int32_t stride)
{
    const int32_t quarter = length / 4;
    const int32_t gap = 2 * stride * quarter; // floats between the four inputs of one butterfly
    for (int32_t p = 0; p < quarter; ++p) {
        const typename O::Twiddle t1 = O::twiddle(plan.w1 + 2 * p * stride);
        const typename O::Twiddle t2 = O::twiddle(plan.w2 + 2 * p * stride);
        const typename O::Twiddle t3 = O::twiddle(plan.w3 + 2 * p * stride);
        const float* x = src + 2 * stride * p;
        float* y = dst + 8 * stride * p;
        for (int32_t q = 0; q < 2 * stride; q += 2 * O::kWidth) {
            typename O::V a = O::load(x + q);
            typename O::V b = O::load(x + q + gap);
            typename O::V c = O::load(x + q + 2 * gap);
            typename O::V d = O::load(x + q + 3 * gap);
            butterfly4<O, Inverse>(a, b, c, d);
            O::store(y + q, a);
            O::store(y + q + 2 * stride, O::template mul<Inverse>(b, t1));
            O::store(y + q + 4 * stride, O::template mul<Inverse>(c, t2));
            O::store(y + q + 6 * stride, O::template mul<Inverse>(d, t3));
        }
    }
}

// The last pass, of length 4 or 2, needs no twiddles and writes where it reads, so it may run in place.
template <class O, bool Inverse>
void lastPass4(const float* src, float* dst, int32_t stride)
{
    for (int32_t q = 0; q < 2 * stride; q += 2 * O::kWidth) {
        typename O::V a = O::load(src + q);
        typename O::V b = O::load(src + q + 2 * stride);
        typename O::V c = O::load(src + q + 4 * stride);
        typename O::V d = O::load(src + q + 6 * stride);
        butterfly4<O, Inverse>(a, b, c, d);
        O::store(dst + q, a);
        O::store(dst + q + 2 * stride, b);
        O::store(dst + q + 4 * stride, c);
        O::store(dst + q + 6 * stride, d);
    }
}

template <class O>
void lastPass2(const float* src, float* dst, int32_t stride)
{
    for (int32_t q = 0; q < 2 * stride; q += 2 * O::kWidth) {
        const typename O::V a = O::load(src + q);
        const typename O::V b = O::load(src + q + 2 * stride);
        O::store(dst + q, O::add(a, b));
        O::store(dst + q + 2 * stride, O::sub(a, b));
    }
}

// The whole transform: radix-4 passes, each reading one buffer and writing the other (scratch and out
// in turn), then the twiddle-free last pass into out.
template <class O, bool Inverse>
void stockham(const mfft::Plan& plan, const float* in, float* out, float* scratch)
{
    const int32_t n = plan.n;
    if (n == 1) {
        out[0] = in[0];
        out[1] = in[1];
        return;
    }
    const float* src = in;
    int32_t length = n;
    int32_t stride = 1;
    for (int32_t pass = 0; length > 4; ++pass) {
        float* dst = pass % 2 == 0 ? scratch : out;
        if (stride == 1)
            firstPass<O, Inverse>(plan, src, dst);
        else
            middlePass<O, Inverse>(plan, src, dst, length, stride);
        src = dst;
        length /= 4;
        stride *= 4;
    }
    if (length == 4)
        lastPass4<O, Inverse>(src, out, stride);
    else
        lastPass2<O>(src, out, stride);
}

// The vector passes need whole vectors in every loop (n ≥ 4 × kWidth); smaller sizes go one complex
// value at a time.
template <class O>
void complexTransform(const mfft::Plan& plan, const float* in, float* out, float* scratch, bool inverse)
{
    const bool wide = plan.n >= 4 * O::kWidth;
    if (wide && inverse)
        stockham<O, true>(plan, in, out, scratch);
    else if (wide)
        stockham<O, false>(plan, in, out, scratch);
    else if (inverse)
        stockham<ScalarOps, true>(plan, in, out, scratch);
    else
        stockham<ScalarOps, false>(plan, in, out, scratch);
}

// The pairs k and n − k of the split, kWidth of them at a time: the even and odd halves E = A + B*,
// D = A − B*, then out_k = h (E + D F), out_(n−k) = conj(h (E − D F)) with F the split factor
// (conjugated for the inverse). The positive kernel conjugates the spectrum on its way in or out.
template <class O, bool Inverse, bool Positive>
inline void splitPair(const mfft::Plan& plan, float* data, int32_t k, float h)
{
    const int32_t n = plan.n;
    float* high = data + 2 * (n - k - O::kWidth + 1);
    typename O::V a = O::load(data + 2 * k);
    typename O::V b = O::reverse(O::load(high));
    if (Positive && Inverse)
        a = O::conj(a);
    else
        b = O::conj(b);
    const typename O::V e = O::add(a, b);
    const typename O::V g = O::template mulLanes<Inverse>(O::sub(a, b), plan.split + 2 * k);
    const typename O::V p = O::scale(O::add(e, g), h);
    const typename O::V q = O::scale(O::sub(e, g), h);
    if (Positive && !Inverse) {
        O::store(data + 2 * k, O::conj(p));
        O::store(high, O::reverse(q));
    } else {
        O::store(data + 2 * k, p);
        O::store(high, O::reverse(O::conj(q)));
    }
}

template <class O, bool Inverse, bool Positive>
void realSplit(const mfft::Plan& plan, float* data, float scale)
{
    const int32_t n = plan.n;
    // Bins 0 and n share the first pair of floats.
    const float r0 = data[0], i0 = data[1];
    const float h0 = Inverse ? scale : 1.0f;
    data[0] = h0 * (r0 + i0);
    data[1] = h0 * (r0 - i0);
    const float h = Inverse ? scale : 0.5f;
    int32_t k = 1;
    for (; 2 * k + 2 * O::kWidth - 2 < n; k += O::kWidth)
        splitPair<O, Inverse, Positive>(plan, data, k, h);
    for (; 2 * k <= n; ++k) // the rest, up to the middle bin, which pairs with itself
        splitPair<ScalarOps, Inverse, Positive>(plan, data, k, h);
}

template <class O>
void realSplit(const mfft::Plan& plan, float* data, bool inverse, bool positiveKernel, float scale)
{
    if (inverse)
        positiveKernel ? realSplit<O, true, true>(plan, data, scale) : realSplit<O, true, false>(plan, data, scale);
    else
        positiveKernel ? realSplit<O, false, true>(plan, data, scale) : realSplit<O, false, false>(plan, data, scale);
}

// H[k] = Re X[k] − Im X[k] and H[2n − k] = Re X[k] + Im X[k], written as plain loops for the
// compiler to vectorise.
void hartleyFromPacked(const float* packed, float* out, int32_t n, float scale)
{
    out[0] = scale * packed[0];
    out[n] = scale * packed[1];
    for (int32_t k = 1; k < n; ++k)
        out[k] = scale * (packed[2 * k] - packed[2 * k + 1]);
    float* mirror = out + 2 * n;
    for (int32_t k = 1; k < n; ++k)
        mirror[-k] = scale * (packed[2 * k] + packed[2 * k + 1]);
}

template <class O>
constexpr mfft::Kernels kernelsFor()
{
    return {&complexTransform<O>, &realSplit<O>, &hartleyFromPacked};
}

} // namespace
