// Peak pairs: how samples become the two bytes of a peak (the largest positive and negative
// excursion shifted down to 8 bits), for 16-bit reads and for recorded samples of any format.
#pragma once

#include <cstdint>

class AudioStream;

// The format of raw recorded samples, taken from their stream once on the main thread so that the
// record thread asks the stream nothing.
struct PeakSampleFormat {
    int32_t channels = 1;
    int32_t bitsPerSample = 16;
    int32_t sampleFormat = 1;
    int32_t byteOrder = 0;

    static PeakSampleFormat of(AudioStream& stream);
};

namespace peakpairs {

// Takes one 16-bit sample into the maxima of its channel: above 0 the positive side, otherwise the
// negative side with its magnitude (-32768 counts as 32767).
inline void take(int32_t sample, uint16_t& positive, uint16_t& negative)
{
    if (sample > 0) {
        if (sample > positive)
            positive = static_cast<uint16_t>(sample);
    } else {
        const int32_t magnitude = sample == -32768 ? 32767 : -sample;
        if (magnitude > negative)
            negative = static_cast<uint16_t>(magnitude);
    }
}

inline uint8_t toByte(uint16_t maximum) { return static_cast<uint8_t>(maximum >> 7); }

} // namespace peakpairs

// Accumulates frames of raw samples into the per-channel accumulators (one slot per channel, as
// floats: magnitudes of 16-bit samples, or float sample values) and writes one pair per channel to
// out each time the block counter reaches the block size. Answers the blocks completed. Allocates
// nothing; safe on the record thread.
int32_t computePeakPairs(const void* samples, int32_t frames, const PeakSampleFormat& format, uint8_t*& out,
                         float* positive, float* negative, int32_t& blockCounter, int32_t blockSize);
// Writes the pair of each channel's accumulators (float streams converted to 16 bits first).
void writePeakPairs(const PeakSampleFormat& format, uint8_t* out, const float* positive, const float* negative);
