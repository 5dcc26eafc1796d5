// AudioImageWriter and PreRecordPeakBuffer: the waveform of a take grows while it is recorded. The
// record thread turns samples into peak pairs in a ring; the main thread moves them into the image.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "audiofile/peaks/peakpairs.h"

class AudioImage;

// Collects the pairs of samples that arrive before the take's image exists. Made and freed by the
// track when it is armed and disarmed (main thread), written by the record thread while no writer
// exists, and emptied by the writer's takeOver on the record thread. Its memory is all reserved when
// it is made, for the channels the track records.
class PreRecordPeakBuffer {
public:
    static constexpr int32_t kBytes = 2048;
    static constexpr int32_t kBlockSize = 256;

    explicit PreRecordPeakBuffer(int32_t channels);

    void reset();
    // Record thread; false once the buffer is full or the samples have more channels than it was
    // made for.
    bool write(const void* samples, int32_t frames, const PeakSampleFormat& format);

    int32_t getFrames() const { return frames_; }
    bool hasOverflowed() const { return overflow_; }
    const uint8_t* getPairs() const { return pairs_.data(); }
    int32_t getPairBytes() const { return used_; }

private:
    friend class AudioImageWriter;

    std::vector<uint8_t> pairs_;
    int32_t used_ = 0;
    int32_t frames_ = 0;
    int32_t blockCounter_ = 0;
    std::vector<float> positive_;
    std::vector<float> negative_;
    bool overflow_ = false;
};

// One per image being recorded, made by AudioImage::createWriter and owned by the clip's waveform
// image. write and takeOver run on the record thread and allocate nothing; reset, transfer and
// finish run on the main thread. The used length and the read position of the ring are the only
// state both threads touch: the producer publishes pairs with a release store of the used length,
// the consumer gives bytes back with a release store of the read position.
class AudioImageWriter {
public:
    static constexpr uint32_t kImageStepBytes = 32768;
    static constexpr uint32_t kRingBytesPerChannel = 16384;

    explicit AudioImageWriter(AudioImage* image);
    AudioImageWriter(const AudioImageWriter&) = delete;
    AudioImageWriter& operator=(const AudioImageWriter&) = delete;

    // Main thread, before the take starts: reserves the image and the ring.
    void reset();
    // Record thread.
    bool write(const void* samples, int32_t frames);
    void takeOver(PreRecordPeakBuffer& buffer);
    // Main thread.
    void transfer();
    int64_t getFramesCovered() const;
    bool finish();

    bool hasOverflowed() const { return overflow_.load(std::memory_order_acquire); }
    int64_t getFramesWritten() const { return framesWritten_.load(std::memory_order_acquire); }
    const PeakSampleFormat& getFormat() const { return format_; }

private:
    void setOverflow() { overflow_.store(true, std::memory_order_release); }
    int32_t ringSizeOf(int64_t frames) const;
    void appendToImage(uint32_t from, uint32_t to);

    AudioImage* image_;
    PeakSampleFormat format_;
    int32_t blockSize_;
    std::atomic<int64_t> framesWritten_{0};
    int32_t blockCounter_ = 0;
    int32_t ringFrames_ = 0;
    std::vector<float> positive_;
    std::vector<float> negative_;
    std::vector<uint8_t> ring_;
    std::atomic<uint32_t> used_{0};
    std::atomic<uint32_t> readPosition_{0};
    std::atomic<uint32_t> wrapEnd_{0};
    std::atomic<bool> overflow_{false};
};
