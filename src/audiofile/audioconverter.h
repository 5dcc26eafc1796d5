// AudioConverter: turns a block of frames of one audio format into another (byte order, layout,
// sample rate, width and format, channel count) in one call, keeping the rate converter's state
// between blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/base/cmobject.h"

class ALSampleRateConverter;
class AudioAccessor;
class AudioStream;

// Owned by one owner (an accessor, an export, a preview writer) and used from one thread at a time;
// no lock. Work buffers grow and are kept, so steady blocks allocate nothing.
class AudioConverter : public CmObject {
    OX_CLASS(AudioConverter, CmObject)
public:
    struct Format {
        float sampleRate = 0.0f;
        int32_t frameSize = 0;
        int32_t bitsPerSample = 0;
        int32_t sampleFormat = 0;
        int32_t byteOrder = 0; // 0 little-endian, any other big-endian
        int32_t channels = 0;
        int32_t channelLayout = 0; // 0 interleaved, 1 one channel after another
    };

    explicit AudioConverter(int32_t quality = 0);
    // Same formats and quality; the copy makes its own rate converter when it needs one.
    AudioConverter(const AudioConverter& other);
    AudioConverter& operator=(const AudioConverter&) = delete;
    ~AudioConverter() override;

    void setSource(AudioStream& stream);
    void setTarget(AudioStream& stream);
    void setSource(const AudioAccessor& accessor);
    void setTarget(const AudioAccessor& accessor);
    Format source;
    Format target;

    // Converts `frames` source frames into the destination; frames comes back as the target frames
    // written. The source may be byte-swapped in place. The destination holds getOutputFrames target
    // frames when the rates differ. False when a step cannot be done.
    bool convert(void* destination, void* sourceData, int64_t& frames, bool last);
    // Starts a new stream: the rate converter forgets what it holds back.
    void reset();

    static bool swapBytes(void* data, int64_t samples, int32_t bits);
    // The steps, each usable alone.
    bool convertRate(const void* sourceData, void* destination, int64_t& frames, bool onSourceSide, bool last);
    static bool convertWidth(const void* sourceData, const Format& from, void* destination, const Format& to,
                             int64_t samples);
    static bool convertChannels(const void* sourceData, int32_t sourceChannels, void* destination,
                                int32_t targetChannels, int32_t bits, int32_t sampleFormat, int64_t frames);
    static bool convertLayout(const void* sourceData, void* destination, int64_t frames, int32_t channels,
                              int32_t bits, bool toInterleaved);

    int32_t getQuality() const { return quality_; }

private:
    uint8_t* work(size_t index, int64_t bytes);

    int32_t quality_;
    std::unique_ptr<ALSampleRateConverter> rateConverter_;
    std::vector<std::vector<uint8_t>> work_; // one per step, and two inside the rate step
};
