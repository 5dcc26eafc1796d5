// Peak pairs of recorded samples in their own format: 16-bit, the upper 16 bits of 24-bit, and
// 32-bit float.
#include "audiofile/peaks/peakpairs.h"

#include <cstring>
#include <utility>

#include "audiofile/audiostream.h"

PeakSampleFormat PeakSampleFormat::of(AudioStream& stream)
{
    return {stream.getChannels(), stream.getBitsPerSample(), stream.getSampleFormat(), stream.getByteOrder()};
}

namespace {

// A float accumulator as the 16-bit value an integer stream would have held.
uint16_t floatToPeak(float value)
{
    if (value > 1.0f)
        return 32767;
    if (value <= 0.0f)
        return 0;
    return static_cast<uint16_t>(value * 32767.0f);
}

int32_t integerSample(const uint8_t* at, int32_t bits, bool bigEndian)
{
    if (bits == 16)
        return static_cast<int16_t>(bigEndian ? at[0] << 8 | at[1] : at[1] << 8 | at[0]);
    if (bits == 24)
        return static_cast<int16_t>(bigEndian ? at[0] << 8 | at[1] : at[2] << 8 | at[1]);
    return 0;
}

} // namespace

void writePeakPairs(const PeakSampleFormat& format, uint8_t* out, const float* positive, const float* negative)
{
    const bool isFloat = format.sampleFormat == AudioStream::kFloat;
    for (int32_t c = 0; c < format.channels; ++c) {
        uint16_t p = 0, n = 0;
        if (isFloat) {
            p = floatToPeak(positive[c]);
            n = floatToPeak(negative[c]);
        } else {
            p = static_cast<uint16_t>(positive[c]);
            n = static_cast<uint16_t>(negative[c]);
        }
        out[2 * c] = peakpairs::toByte(p);
        out[2 * c + 1] = peakpairs::toByte(n);
    }
}

int32_t computePeakPairs(const void* samples, int32_t frames, const PeakSampleFormat& format, uint8_t*& out,
                         float* positive, float* negative, int32_t& blockCounter, int32_t blockSize)
{
    const auto* in = static_cast<const uint8_t*>(samples);
    const bool isFloat = format.sampleFormat == AudioStream::kFloat;
    const bool bigEndian = format.byteOrder != 0;
    const int32_t step = isFloat ? 4 : format.bitsPerSample / 8;
    const int32_t channels = format.channels;
    int32_t blocks = 0;
    for (int32_t f = 0; f < frames; ++f) {
        if (blockCounter == 0)
            for (int32_t c = 0; c < channels; ++c)
                positive[c] = negative[c] = 0.0f;
        ++blockCounter;
        for (int32_t c = 0; c < channels; ++c, in += step) {
            if (isFloat) {
                uint8_t bytes[4];
                std::memcpy(bytes, in, 4);
                if (bigEndian) {
                    std::swap(bytes[0], bytes[3]);
                    std::swap(bytes[1], bytes[2]);
                }
                float value = 0.0f;
                std::memcpy(&value, bytes, 4);
                if (value > 0.0f) {
                    if (value > positive[c])
                        positive[c] = value;
                } else if (-value > negative[c]) {
                    negative[c] = -value;
                }
                continue;
            }
            uint16_t p = static_cast<uint16_t>(positive[c]), n = static_cast<uint16_t>(negative[c]);
            peakpairs::take(integerSample(in, format.bitsPerSample, bigEndian), p, n);
            positive[c] = p;
            negative[c] = n;
        }
        if (blockCounter == blockSize) {
            blockCounter = 0;
            writePeakPairs(format, out, positive, negative);
            out += 2 * channels;
            ++blocks;
        }
    }
    return blocks;
}
