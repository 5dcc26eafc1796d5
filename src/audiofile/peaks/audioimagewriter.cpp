// AudioImageWriter and PreRecordPeakBuffer: peak pairs of recorded samples through a ring between
// the record thread and the main thread.
#include "audiofile/peaks/audioimagewriter.h"

#include <algorithm>
#include <cstring>

#include "audiofile/audiostream.h"
#include "audiofile/peaks/audioimage.h"

PreRecordPeakBuffer::PreRecordPeakBuffer(int32_t channels)
    : pairs_(kBytes), positive_(static_cast<size_t>(std::max(1, channels))),
      negative_(static_cast<size_t>(std::max(1, channels)))
{
}

void PreRecordPeakBuffer::reset()
{
    used_ = 0;
    frames_ = 0;
    blockCounter_ = 0;
    overflow_ = false;
}

bool PreRecordPeakBuffer::write(const void* samples, int32_t frames, const PeakSampleFormat& format)
{
    if (overflow_)
        return false;
    if (format.channels < 1 || static_cast<size_t>(format.channels) > positive_.size()) {
        overflow_ = true;
        return false;
    }
    frames_ += frames;
    const int64_t need = (static_cast<int64_t>(frames_) + kBlockSize - 1) / kBlockSize * format.channels * 2;
    if (need > kBytes) {
        overflow_ = true;
        return false;
    }
    uint8_t* out = pairs_.data() + used_;
    const int32_t blocks = computePeakPairs(samples, frames, format, out, positive_.data(), negative_.data(),
                                            blockCounter_, kBlockSize);
    used_ += blocks * 2 * format.channels;
    return true;
}

AudioImageWriter::AudioImageWriter(AudioImage* image)
    : image_(image), blockSize_(image ? image->getBlockSize() : AudioImage::kDefaultBlockSize)
{
    if (image && image->getStream())
        format_ = PeakSampleFormat::of(*image->getStream());
    format_.channels = std::max(1, format_.channels);
    positive_.assign(static_cast<size_t>(format_.channels), 0.0f);
    negative_.assign(static_cast<size_t>(format_.channels), 0.0f);
}

int32_t AudioImageWriter::ringSizeOf(int64_t frames) const
{
    return static_cast<int32_t>((frames + blockSize_ - 1) / blockSize_ * format_.channels * 2);
}

void AudioImageWriter::reset()
{
    if (image_)
        image_->reserve(0, kImageStepBytes);
    ring_.assign(static_cast<size_t>(format_.channels) * kRingBytesPerChannel, 0);
    used_.store(0, std::memory_order_release);
    readPosition_.store(0, std::memory_order_release);
    wrapEnd_.store(0, std::memory_order_release);
    ringFrames_ = 0;
}

bool AudioImageWriter::write(const void* samples, int32_t frames)
{
    if (hasOverflowed())
        return false;
    const int64_t written = framesWritten_.load(std::memory_order_relaxed) + frames;
    ringFrames_ += frames;
    const uint32_t used = used_.load(std::memory_order_relaxed);
    const uint32_t read = readPosition_.load(std::memory_order_acquire);
    int64_t need = ringSizeOf(ringFrames_) + format_.channels * 4;
    uint32_t at = used;
    const bool wraps = static_cast<int64_t>(ring_.size()) <= need;
    if (wraps) {
        ringFrames_ = frames;
        need = ringSizeOf(frames) + format_.channels * 2;
        at = 0;
        // Pairs the main thread has not taken yet must not be written over: those of an earlier
        // wrap lie at the ring's start, those behind the read position up to the used length.
        if (read > used || (read < used && read < need)) {
            setOverflow();
            return false;
        }
    }
    if (read > at && read <= need) {
        setOverflow();
        return false;
    }
    if (need > static_cast<int64_t>(ring_.size())) {
        setOverflow();
        return false;
    }
    uint8_t* out = ring_.data() + at;
    const int32_t blocks = computePeakPairs(samples, frames, format_, out, positive_.data(), negative_.data(),
                                            blockCounter_, blockSize_);
    if (wraps)
        wrapEnd_.store(used, std::memory_order_release);
    framesWritten_.store(written, std::memory_order_release);
    used_.store(at + static_cast<uint32_t>(blocks * 2 * format_.channels), std::memory_order_release);
    return true;
}

void AudioImageWriter::takeOver(PreRecordPeakBuffer& buffer)
{
    if (buffer.frames_ == 0)
        return;
    const bool fits = static_cast<size_t>(buffer.used_) <= ring_.size() && blockSize_ == buffer.kBlockSize &&
                      buffer.positive_.size() >= static_cast<size_t>(format_.channels);
    if (buffer.overflow_ || !fits) {
        setOverflow();
    } else {
        const uint32_t used = used_.load(std::memory_order_relaxed);
        const auto bytes = static_cast<uint32_t>(buffer.used_);
        if (used + bytes > ring_.size()) {
            setOverflow();
        } else {
            std::memcpy(ring_.data() + used, buffer.pairs_.data(), bytes);
            ringFrames_ = buffer.frames_;
            blockCounter_ = buffer.blockCounter_;
            std::copy_n(buffer.positive_.begin(), format_.channels, positive_.begin());
            std::copy_n(buffer.negative_.begin(), format_.channels, negative_.begin());
            framesWritten_.store(buffer.frames_, std::memory_order_release);
            used_.store(used + bytes, std::memory_order_release);
        }
    }
    buffer.reset();
}

void AudioImageWriter::appendToImage(uint32_t from, uint32_t to)
{
    AudioImageCursor cursor(*image_);
    int32_t count = image_->getCount();
    for (uint32_t at = from; at + 2 <= to; at += 2)
        cursor.set(count++, ring_[at], ring_[at + 1]);
    image_->setCount(count);
}

void AudioImageWriter::transfer()
{
    if (!image_ || hasOverflowed())
        return;
    const uint32_t written = used_.load(std::memory_order_acquire);
    const uint32_t wrapEnd = wrapEnd_.load(std::memory_order_acquire);
    image_->reserve(framesWritten_.load(std::memory_order_acquire), kImageStepBytes);
    const uint32_t read = readPosition_.load(std::memory_order_relaxed);
    if (written == read)
        return;
    if (read < written) {
        appendToImage(read, written);
    } else {
        if (read < wrapEnd)
            appendToImage(read, wrapEnd);
        if (written > 0)
            appendToImage(0, written);
    }
    readPosition_.store(written, std::memory_order_release);
}

int64_t AudioImageWriter::getFramesCovered() const
{
    return image_ ? static_cast<int64_t>(image_->getCount()) * blockSize_ / format_.channels : 0;
}

bool AudioImageWriter::finish()
{
    const int64_t written = getFramesWritten();
    if (!image_ || !image_->getStream() || written == 0 || hasOverflowed())
        return false;
    const bool wasOn = AudioImage::getProgressSwitch();
    AudioImage::setProgressSwitch(false);
    int64_t from = 0;
    if (!ring_.empty()) {
        from = getFramesCovered();
    } else {
        if (blockCounter_ != 0) {
            // The unfinished last block's pairs come from what the accumulators hold.
            const auto index = static_cast<int32_t>(written / blockSize_ * format_.channels);
            std::vector<uint8_t> pairs(static_cast<size_t>(format_.channels) * 2);
            writePeakPairs(format_, pairs.data(), positive_.data(), negative_.data());
            image_->allocate(written);
            for (int32_t c = 0; c < format_.channels; ++c)
                image_->setPair(index + c, pairs[2 * static_cast<size_t>(c)], pairs[2 * static_cast<size_t>(c) + 1]);
            image_->setCount(image_->getCount() + format_.channels);
        }
        from = written;
    }
    bool complete = true;
    const int64_t length = image_->getStream()->getLength();
    if (length > from && !image_->compute(from, length - from)) {
        image_->setCount(static_cast<int32_t>(written * format_.channels / blockSize_));
        image_->clearFlags(AudioImage::kFailed);
        complete = false;
    }
    AudioImage::setProgressSwitch(wasOn);
    return complete;
}
