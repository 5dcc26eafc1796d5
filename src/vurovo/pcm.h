// Conversions between the PCM sample formats of files and the engine's 32-bit float samples.
#pragma once

#include <cstdint>

namespace vurovo {

enum class SampleKind { SignedInt, UnsignedInt, Float };

// A file's sample layout: bytes per sample (1..4), integer or float, byte order, interleaved channels.
struct PcmFormat {
    int bytes = 2;
    SampleKind kind = SampleKind::SignedInt;
    bool bigEndian = false;
    int channels = 1;

    int frameBytes() const { return bytes * channels; }
};

// The layout a segment record names with its sample code, bits, format class, byte order and channel
// count; false for a code the engine does not know.
bool formatFromSegment(int sampleCode, int bitsPerSample, int formatClass, int swapped, int channels, PcmFormat& out);

// The layout of record files: format 2, 3, 4 are 16, 24, 32 bits; 32 bits may be float.
bool formatForRecording(int format, bool isFloat, bool bigEndian, PcmFormat& out);

// Reads channel `channel` of `frames` interleaved frames into floats, times gain.
void decodeChannel(const PcmFormat& format, const uint8_t* data, int frames, int channel, float gain, float* out);

// Writes `frames` frames of `channels` float sources interleaved; integers are rounded and clipped.
void encodeFrames(const PcmFormat& format, const float* const* sources, int channels, int frames, uint8_t* out);

} // namespace vurovo
