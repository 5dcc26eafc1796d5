// PCM decoding and encoding for the disk thread.
#include "vurovo/pcm.h"

#include <cmath>
#include <cstring>

namespace vurovo {

bool formatFromSegment(int sampleCode, int bitsPerSample, int formatClass, int swapped, int channels, PcmFormat& out)
{
    const bool mono = sampleCode == 1 || sampleCode == 2 || sampleCode == 5 || sampleCode == 7;
    PcmFormat f;
    f.bigEndian = swapped != 0;
    f.channels = mono ? 1 : channels;
    if (f.channels < 1 || f.channels > 64)
        return false;
    switch (sampleCode) {
    case 1: case 3: f.bytes = 1; f.kind = SampleKind::SignedInt; break;
    case 5: case 6: f.bytes = 1; f.kind = SampleKind::UnsignedInt; break;
    case 2: case 4:
        if (bitsPerSample != 16 && bitsPerSample != 24)
            return false;
        f.bytes = bitsPerSample / 8;
        f.kind = SampleKind::SignedInt;
        break;
    case 7: case 8:
        f.bytes = 4;
        f.kind = formatClass == 2 ? SampleKind::Float : SampleKind::SignedInt;
        break;
    default: return false;
    }
    out = f;
    return true;
}

bool formatForRecording(int format, bool isFloat, bool bigEndian, PcmFormat& out)
{
    if (format < 2 || format > 4 || (isFloat && format != 4))
        return false;
    out.bytes = format;
    out.kind = isFloat ? SampleKind::Float : SampleKind::SignedInt;
    out.bigEndian = bigEndian;
    out.channels = 1;
    return true;
}

namespace {

uint32_t readWord(const uint8_t* p, int bytes, bool bigEndian)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(p[bigEndian ? bytes - 1 - i : i]) << (8 * i);
    return v;
}

void writeWord(uint8_t* p, uint32_t v, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i)
        p[bigEndian ? bytes - 1 - i : i] = uint8_t(v >> (8 * i));
}

float decodeOne(const PcmFormat& f, const uint8_t* p)
{
    const uint32_t w = readWord(p, f.bytes, f.bigEndian);
    if (f.kind == SampleKind::Float) {
        float v;
        std::memcpy(&v, &w, 4);
        return std::isfinite(v) ? v : 0.0f;
    }
    if (f.kind == SampleKind::UnsignedInt)
        return (int32_t(w) - (1 << (8 * f.bytes - 1))) / float(1u << (8 * f.bytes - 1));
    // Sign-extend, then scale so that full scale reads as -1.0.
    const int shift = 32 - 8 * f.bytes;
    const int32_t s = int32_t(w << shift) >> shift;
    return float(double(s) / double(1ull << (8 * f.bytes - 1)));
}

uint32_t encodeOne(const PcmFormat& f, float v)
{
    if (f.kind == SampleKind::Float) {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return w;
    }
    const double scale = double(1ull << (8 * f.bytes - 1));
    double s = std::nearbyint(double(v) * scale);
    if (!(s >= -scale))
        s = -scale;
    if (s > scale - 1)
        s = scale - 1;
    int64_t i = int64_t(s);
    if (f.kind == SampleKind::UnsignedInt)
        i += int64_t(scale);
    return uint32_t(i);
}

} // namespace

void decodeChannel(const PcmFormat& format, const uint8_t* data, int frames, int channel, float gain, float* out)
{
    const int step = format.frameBytes();
    const uint8_t* p = data + channel * format.bytes;
    if (format.bytes == 2 && format.kind == SampleKind::SignedInt && !format.bigEndian) {
        // The common case in a loop the compiler vectorises: the same values as decodeOne (s / 32768
        // is exact in single precision).
        for (int i = 0; i < frames; ++i, p += step) {
            int16_t s;
            std::memcpy(&s, p, 2);
            out[i] = (float(s) * (1.0f / 32768.0f)) * gain;
        }
        return;
    }
    for (int i = 0; i < frames; ++i, p += step)
        out[i] = decodeOne(format, p) * gain;
}

void encodeFrames(const PcmFormat& format, const float* const* sources, int channels, int frames, uint8_t* out)
{
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c, out += format.bytes)
            writeWord(out, encodeOne(format, sources[c][i]), format.bytes, format.bigEndian);
}

} // namespace vurovo
