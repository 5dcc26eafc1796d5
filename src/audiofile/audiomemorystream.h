// AudioMemoryStream: audio held in one growable block of memory whose first 32-bit word belongs to
// the block's consumer; the engine library plays the block in place.
#pragma once

#include <cstdint>

#include "audiofile/audiostream.h"

// Shared by retaining; filled by its creator on one thread. The block is a plain heap block
// (std::malloc), so that a consumer that took it over through the release hook frees it with
// freeData. Reads and writes never run past the block: its size is checked on every access.
class AudioMemoryStream : public AudioStream {
    OX_CLASS(AudioMemoryStream, AudioStream)
public:
    // Receives the block when the stream dies; the hook's owner then owns it.
    using ReleaseHook = void (*)(void* block);
    static constexpr int32_t kHeaderBytes = 4;

    AudioMemoryStream() = default;
    // A copy of the block, format, length, position and hook.
    AudioMemoryStream(const AudioMemoryStream& other);
    AudioMemoryStream& operator=(const AudioMemoryStream&) = delete;
    ~AudioMemoryStream() override;

    // Widths the stream can hold; channels must be at least 1.
    static bool isSupportedFormat(int32_t bits, int32_t channels);

    bool setChannels(int16_t channels);
    bool setSampleRate(float rate);
    bool setBitsPerSample(int16_t bits);
    bool setSampleFormat(int32_t format);
    bool setReleaseHook(ReleaseHook hook);

    int64_t getDataOffset() const { return kHeaderBytes; }
    // The block's address (null without one) and its size in bytes.
    uint8_t* getData() const { return data_; }
    int64_t getDataSize() const { return size_; }
    // Takes the block out of the stream; the stream is left empty with length 0.
    void* detachData();
    static void freeData(void* block);

    FNPath* getPath() const override { return nullptr; }
    bool setPath(FNPath*) override { return false; }
    bool create() override { return true; }
    bool open(int32_t) override { return true; }
    bool close() override { return true; }
    int64_t read(int64_t frames, void* buffer) override;
    int64_t write(int64_t frames, const void* buffer) override;
    int64_t seek(int64_t frame) override { return position_ = frame; }
    int64_t getPosition() override { return position_; }
    int32_t getChannelLayout() override { return 0; }
    int32_t getFrameSize() override { return bitsPerSample_ / 8 * channels_; }
    int32_t getByteOrder() override { return 0; }
    int32_t getChannels() override { return channels_; }
    float getSampleRate() override { return sampleRate_; }
    int64_t getLength() override { return length_; }
    bool setLength(int64_t frames) override;
    int32_t getSampleFormat() override { return sampleFormat_; }
    int32_t getBitsPerSample() override { return bitsPerSample_; }

    bool isEqual(const CmObject* other) const override;
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    // Grows the block to at least that many bytes (zero-filled); false when it cannot.
    bool grow(int64_t bytes);
    // The frames the block holds whole, so that no read or in-place play runs past it.
    int64_t framesInBlock();
    void clampLength();
    uint8_t fillByte() const { return sampleFormat_ == kUnsigned && bitsPerSample_ == 8 ? 0x80 : 0; }

    uint8_t* data_ = nullptr;
    int64_t size_ = 0;
    int64_t length_ = 0;
    int64_t position_ = 0;
    float sampleRate_ = 44100.0f;
    int16_t bitsPerSample_ = 16;
    int32_t sampleFormat_ = kSigned;
    int16_t channels_ = 1;
    ReleaseHook releaseHook_ = nullptr;
};
