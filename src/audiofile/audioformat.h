// AudioFormat: a record of sample rate, bits per sample and channel count, with the sample format
// code and the wave-format header that follow from it.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class FStream;

// The "fmt " fields of a PCM WAVE header, as toWaveFormat fills them.
struct WaveFormatRecord {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// A plain value; owned by whoever holds it.
class AudioFormat : public CmObject {
    OX_CLASS(AudioFormat, CmObject)
public:
    AudioFormat() = default;
    AudioFormat(float rate, int16_t bits, int16_t channels) : sampleRate(rate), bitsPerSample(bits), channels(channels) {}
    AudioFormat(const AudioFormat& other) = default;

    // Rate (32-bit float), then bits and channels (16-bit).
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    // Unset fields take 44100 Hz, 16 bits, 2 channels.
    void setDefaults();
    // 2 (float) for 32 bits, 1 (signed) above 8, else 0 (unsigned).
    int32_t getSampleFormat() const;
    void toWaveFormat(WaveFormatRecord& record) const;

    float sampleRate = 0.0f;
    int16_t bitsPerSample = 0;
    int16_t channels = 0;
};
