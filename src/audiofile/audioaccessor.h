// AudioAccessor: reads and writes the frames of a stream in the caller's format, converting rate,
// width, format, byte order, layout and channel count on the way; keeps its own position.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/base/cmobject.h"

class AudioConverter;
class AudioFormat;
class AudioStream;

// Shared by retaining; belongs to one thread at a time. Holds one reference and one open of its
// stream while valid. Each read and write holds the stream's access bracket across its seek and its
// transfer. Buffers grow and are kept, so steady block reads allocate nothing.
class AudioAccessor : public FShared {
    OX_CLASS(AudioAccessor, FShared)
public:
    // Access flags.
    static constexpr int32_t kWrite = 4;
    static constexpr int32_t kAdoptOpen = 8;  // the caller opened the stream; the accessor takes that open
    static constexpr int32_t kExclusive = 0x10;

    AudioAccessor() : AudioAccessor(nullptr, 0, 0) {}
    AudioAccessor(AudioStream* stream, int32_t accessFlags, int32_t quality);
    // The copy holds its own open and reference of the stream and its own converter.
    AudioAccessor(const AudioAccessor& other);
    AudioAccessor& operator=(const AudioAccessor&) = delete;
    ~AudioAccessor() override;

    bool isValid() const override { return opened_; }
    AudioStream* getStream() const { return stream_; }

    void takeStreamFormat();
    void takeFormatFrom(AudioStream& other, bool keepByteOrder);
    void copyFormat(const AudioAccessor& other);
    void setFormat(const AudioFormat& format, int32_t layout);

    float getSampleRate() const { return sampleRate_; }
    void setSampleRate(float rate) { sampleRate_ = rate; }
    int32_t getFrameSize() const { return frameSize_; }
    void setFrameSize(int32_t size);
    int32_t getBitsPerSample() const { return bitsPerSample_; }
    void setBitsPerSample(int32_t bits);
    int32_t getSampleFormat() const { return sampleFormat_; }
    void setSampleFormat(int32_t format) { sampleFormat_ = format; }
    int32_t getChannelLayout() const { return channelLayout_; }
    void setChannelLayout(int32_t layout) { channelLayout_ = layout; }
    int32_t getChannels() const { return channels_; }
    void setChannels(int32_t channels);
    int32_t getByteOrder() const { return byteOrder_; }
    void setByteOrder(int32_t order) { byteOrder_ = order; }

    // In the accessor's frames (its rate).
    int64_t getLength();
    int64_t getPosition();
    int64_t setPosition(int64_t position);

    // At most `frames` frames into the caller's buffer; 0 at the end, -1 on failure.
    int64_t read(int64_t frames, void* buffer);
    // Answers the stream frames written, or -1.
    int64_t write(int64_t frames, const void* buffer, bool lastBlock);

private:
    bool needsConversion();
    AudioConverter* converter();
    double ratio();
    int64_t readConverted(int64_t frames, uint8_t* buffer);
    uint8_t* grow(std::vector<uint8_t>& buffer, int64_t bytes);

    std::unique_ptr<AudioConverter> converter_;
    int32_t quality_;
    AudioStream* stream_ = nullptr;
    int64_t position_ = 0; // in the stream's frames
    bool opened_ = false;
    int32_t accessFlags_;
    float sampleRate_ = 44100.0f;
    int32_t bitsPerSample_ = 8;
    int32_t frameSize_ = 1;
    int32_t sampleFormat_ = 1;
    int32_t channelLayout_ = 0;
    int32_t channels_ = 1;
    int32_t byteOrder_ = 0;
    std::vector<uint8_t> buffer_;  // stream frames read or to be written
    std::vector<uint8_t> scratch_; // the caller's frames before conversion, or interleaved ones after
    // Converted frames not yet handed out: a rate conversion makes blocks of its own sizes.
    std::vector<uint8_t> surplus_;
    int64_t surplusStart_ = 0; // bytes
    int64_t surplusEnd_ = 0;   // bytes
    bool inputEnded_ = false;  // the converter was given the stream's last block
};
