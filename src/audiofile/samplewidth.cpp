// Sample width and format conversion: one tight loop for each pair of kinds.
#include "audiofile/samplewidth.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace samplewidth {

namespace {

inline int32_t read24(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                static_cast<uint32_t>(p[2]) << 24) >> 8;
}

inline void write24(uint8_t* p, int32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
}

// A float that is not a number converts as silence.
inline float finite(float x) { return x == x ? x : 0.0f; }

constexpr float kFrom16 = 32769.0f / 1073741824.0f;          // nearest to 1/32767
constexpr float kFrom24 = 8388609.0f / 18014398509481984.0f; // nearest to 1/2147483392, of x * 256
constexpr float kFrom32 = 1.0f / 2147483648.0f;

template <class In, class Out, class Rule>
void each(const void* source, void* destination, int64_t samples, Rule rule)
{
    const auto* in = static_cast<const In*>(source);
    auto* out = static_cast<Out*>(destination);
    for (int64_t i = 0; i < samples; ++i)
        out[i] = rule(in[i]);
}

// 24-bit samples as bytes; reads run from the last sample backwards, so a widening may work in place.
template <class Rule>
void from24(const void* source, void* destination, int64_t samples, Rule rule)
{
    const auto* in = static_cast<const uint8_t*>(source);
    for (int64_t i = 0; i < samples; ++i)
        rule(i, read24(in + 3 * i), destination);
}

template <class In, class Rule>
void to24(const void* source, void* destination, int64_t samples, Rule rule)
{
    const auto* in = static_cast<const In*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    for (int64_t i = samples - 1; i >= 0; --i)
        write24(out + 3 * i, rule(in[i]));
}

#if defined(__x86_64__)
// Four 24-bit samples a step: one byte shuffle puts each into the top of a 32-bit lane.
__attribute__((target("ssse3"))) int64_t widen24Shuffled(const uint8_t* in, float* out, int64_t samples)
{
    const __m128i order = _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    const __m128 scale = _mm_set1_ps(kFrom24);
    int64_t i = 0;
    for (; i + 6 <= samples; i += 4) { // the 16-byte load stays inside the input
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i));
        const __m128i lanes = _mm_shuffle_epi8(bytes, order);
        _mm_storeu_ps(out + i, _mm_mul_ps(_mm_cvtepi32_ps(lanes), scale));
    }
    return i;
}

// The samples converted by the fastest way this processor has; the caller does the rest.
int64_t widen24Fast(const uint8_t* in, float* out, int64_t samples)
{
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    return shuffles ? widen24Shuffled(in, out, samples) : 0;
}
#else
int64_t widen24Fast(const uint8_t*, float*, int64_t) { return 0; }
#endif

bool fromFloat(const void* source, Kind to, void* destination, int64_t samples)
{
    switch (to) {
    case kU8:
        each<float, uint8_t>(source, destination, samples, [](float x) -> uint8_t {
            x = finite(x);
            return x >= 1.0f ? 255 : x <= -1.0f ? 0 : static_cast<uint8_t>((x + 1.0f) * 128.0f);
        });
        return true;
    case kS8:
        each<float, int8_t>(source, destination, samples, [](float x) -> int8_t {
            x = finite(x);
            return x >= 1.0f ? 127 : x <= -1.0f ? -128 : static_cast<int8_t>(x * 128.0f);
        });
        return true;
    case kS16:
        each<float, int16_t>(source, destination, samples, [](float x) -> int16_t {
            x = finite(x);
            return x >= 1.0f ? 32767 : x < -1.0f ? -32768 : static_cast<int16_t>(std::lrintf(x * 32767.0f));
        });
        return true;
    case kS24:
        to24<float>(source, destination, samples, [](float x) -> int32_t {
            x = finite(x);
            return x >= 1.0f ? 8388607 : x < -1.0f ? -8388608 : static_cast<int32_t>(std::lrintf(x * 2147483392.0f)) >> 8;
        });
        return true;
    case kS32:
        each<float, int32_t>(source, destination, samples, [](float x) -> int32_t {
            x = finite(x);
            return x >= 1.0f ? 2147483647
                   : x < -1.0f ? static_cast<int32_t>(-2147483647 - 1)
                               : static_cast<int32_t>(std::llrintf(x * 2147483648.0f));
        });
        return true;
    default:
        return false;
    }
}

} // namespace

Kind kindOf(int32_t bits, int32_t sampleFormat)
{
    switch (bits) {
    case 8:
        return sampleFormat == 0 ? kU8 : sampleFormat == 1 ? kS8 : kInvalid;
    case 16:
        return sampleFormat == 1 ? kS16 : kInvalid;
    case 24:
        return sampleFormat == 1 ? kS24 : kInvalid;
    case 32:
        return sampleFormat == 1 ? kS32 : sampleFormat == 2 ? kF32 : kInvalid;
    default:
        return kInvalid;
    }
}

int32_t bytesOf(Kind kind)
{
    switch (kind) {
    case kU8:
    case kS8:
        return 1;
    case kS16:
        return 2;
    case kS24:
        return 3;
    case kS32:
    case kF32:
        return 4;
    default:
        return 0;
    }
}

bool convert(const void* source, Kind from, void* destination, Kind to, int64_t samples)
{
    if (from == kInvalid || to == kInvalid)
        return false;
    if (from == to) {
        std::memmove(destination, source, static_cast<size_t>(samples * bytesOf(from)));
        return true;
    }
    switch (from) {
    case kU8:
    case kS8: {
        const bool isUnsigned = from == kU8;
        const auto* in = static_cast<const uint8_t*>(source);
        auto value = [&](int64_t i) { return isUnsigned ? static_cast<int32_t>(in[i]) - 128 : static_cast<int8_t>(in[i]); };
        switch (to) {
        case kU8:
        case kS8:
            each<uint8_t, uint8_t>(source, destination, samples, [](uint8_t x) { return static_cast<uint8_t>(x ^ 0x80); });
            return true;
        case kS16:
            for (int64_t i = samples - 1; i >= 0; --i)
                static_cast<int16_t*>(destination)[i] = static_cast<int16_t>(value(i) * 256);
            return true;
        case kS24:
            for (int64_t i = samples - 1; i >= 0; --i)
                write24(static_cast<uint8_t*>(destination) + 3 * i, value(i) * 65536);
            return true;
        case kF32:
            for (int64_t i = samples - 1; i >= 0; --i)
                static_cast<float*>(destination)[i] = static_cast<float>(value(i)) / 128.0f;
            return true;
        default:
            return false;
        }
    }
    case kS16:
        switch (to) {
        case kU8:
            each<int16_t, uint8_t>(source, destination, samples, [](int16_t x) { return static_cast<uint8_t>((x + 32768) >> 8); });
            return true;
        case kS8:
            each<int16_t, int8_t>(source, destination, samples, [](int16_t x) { return static_cast<int8_t>(x >> 8); });
            return true;
        case kS24:
            to24<int16_t>(source, destination, samples, [](int16_t x) { return static_cast<int32_t>(x) * 256; });
            return true;
        case kF32:
            for (int64_t i = samples - 1; i >= 0; --i)
                static_cast<float*>(destination)[i] = static_cast<float>(static_cast<const int16_t*>(source)[i]) * kFrom16;
            return true;
        default:
            return false;
        }
    case kS24:
        switch (to) {
        case kU8:
            from24(source, destination, samples, [](int64_t i, int32_t x, void* out) {
                static_cast<uint8_t*>(out)[i] = static_cast<uint8_t>((x >> 16) ^ 0x80);
            });
            return true;
        case kS8:
            from24(source, destination, samples, [](int64_t i, int32_t x, void* out) {
                static_cast<int8_t*>(out)[i] = static_cast<int8_t>(x >> 16);
            });
            return true;
        case kS16:
            from24(source, destination, samples, [](int64_t i, int32_t x, void* out) {
                static_cast<int16_t*>(out)[i] = static_cast<int16_t>(x >> 8);
            });
            return true;
        case kF32: {
            // Four bytes are loaded a sample (the top byte of the next one shifted out); the last
            // sample is read byte by byte so as not to pass the input's end.
            const auto* in = static_cast<const uint8_t*>(source);
            auto* out = static_cast<float*>(destination);
            for (int64_t i = widen24Fast(in, out, samples); i + 1 < samples; ++i) {
                uint32_t word;
                std::memcpy(&word, in + 3 * i, 4);
                out[i] = static_cast<float>(static_cast<int32_t>(word << 8)) * kFrom24;
            }
            if (samples > 0)
                out[samples - 1] = static_cast<float>(read24(in + 3 * (samples - 1)) * 256) * kFrom24;
            return true;
        }
        default:
            return false;
        }
    case kS32:
        switch (to) {
        case kU8:
            each<int32_t, uint8_t>(source, destination, samples, [](int32_t x) { return static_cast<uint8_t>((x >> 24) ^ 0x80); });
            return true;
        case kS8:
            each<int32_t, int8_t>(source, destination, samples, [](int32_t x) { return static_cast<int8_t>(x >> 24); });
            return true;
        case kS16:
            each<int32_t, int16_t>(source, destination, samples, [](int32_t x) { return static_cast<int16_t>(x >> 16); });
            return true;
        case kS24:
            to24<int32_t>(source, destination, samples, [](int32_t x) { return x >> 8; });
            return true;
        case kF32:
            each<int32_t, float>(source, destination, samples, [](int32_t x) { return static_cast<float>(x) * kFrom32; });
            return true;
        default:
            return false;
        }
    case kF32:
        return fromFloat(source, to, destination, samples);
    default:
        return false;
    }
}

} // namespace samplewidth
