// AudioMemoryStream: block growth, reads and writes with silence outside the frames, the hand-over
// of the block to its consumer, and both stored forms.
#include "audiofile/audiomemorystream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(AudioMemoryStream, 0)

namespace {

// The stored forms count the block's bytes in 32 bits.
constexpr int64_t kMaxBlock = 0x7FFFFFFF;

} // namespace

AudioMemoryStream::AudioMemoryStream(const AudioMemoryStream& other)
    : AudioStream(other), length_(other.length_), position_(other.position_), sampleRate_(other.sampleRate_),
      bitsPerSample_(other.bitsPerSample_), sampleFormat_(other.sampleFormat_), channels_(other.channels_),
      releaseHook_(other.releaseHook_)
{
    if (other.data_ && grow(other.size_))
        std::memcpy(data_, other.data_, static_cast<size_t>(other.size_));
    clampLength();
}

AudioMemoryStream::~AudioMemoryStream()
{
    if (releaseHook_) {
        if (void* block = detachData())
            releaseHook_(block);
        return;
    }
    std::free(data_);
}

bool AudioMemoryStream::isSupportedFormat(int32_t bits, int32_t channels)
{
    return (bits == 8 || bits == 16 || bits == 24 || bits == 32) && channels >= 1;
}

bool AudioMemoryStream::setChannels(int16_t channels)
{
    if (channels < 1)
        return false;
    channels_ = channels;
    clampLength();
    return true;
}

bool AudioMemoryStream::setSampleRate(float rate)
{
    sampleRate_ = rate;
    return true;
}

bool AudioMemoryStream::setBitsPerSample(int16_t bits)
{
    if (!isSupportedFormat(bits, channels_))
        return false;
    bitsPerSample_ = bits;
    clampLength();
    return true;
}

bool AudioMemoryStream::setSampleFormat(int32_t format)
{
    sampleFormat_ = format;
    return true;
}

bool AudioMemoryStream::setReleaseHook(ReleaseHook hook)
{
    releaseHook_ = hook;
    return true;
}

void* AudioMemoryStream::detachData()
{
    void* block = data_;
    data_ = nullptr;
    size_ = 0;
    length_ = 0;
    return block;
}

void AudioMemoryStream::freeData(void* block) { std::free(block); }

bool AudioMemoryStream::grow(int64_t bytes)
{
    if (bytes <= size_)
        return true;
    if (bytes > kMaxBlock)
        return false;
    auto* grown = static_cast<uint8_t*>(std::realloc(data_, static_cast<size_t>(bytes)));
    if (!grown)
        return false;
    std::memset(grown + size_, 0, static_cast<size_t>(bytes - size_));
    data_ = grown;
    size_ = bytes;
    return true;
}

int64_t AudioMemoryStream::framesInBlock()
{
    const int32_t frameSize = getFrameSize();
    return frameSize > 0 && size_ > kHeaderBytes ? (size_ - kHeaderBytes) / frameSize : 0;
}

void AudioMemoryStream::clampLength() { length_ = std::clamp<int64_t>(length_, 0, framesInBlock()); }

int64_t AudioMemoryStream::read(int64_t frames, void* buffer)
{
    if (frames <= 0)
        return 0;
    const int64_t frameSize = getFrameSize();
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t wanted = frames * frameSize;
    int64_t start = position_ * frameSize;
    const int64_t end = std::min(length_, framesInBlock()) * frameSize;
    position_ += frames;
    if (start < 0) {
        const int64_t fill = std::min(-start, wanted);
        std::memset(out, fillByte(), static_cast<size_t>(fill));
        out += fill;
        wanted -= fill;
        start = 0;
    }
    if (wanted > 0 && start < end) {
        const int64_t copied = std::min(end - start, wanted);
        std::memcpy(out, data_ + kHeaderBytes + start, static_cast<size_t>(copied));
        out += copied;
        wanted -= copied;
    }
    if (wanted > 0)
        std::memset(out, fillByte(), static_cast<size_t>(wanted));
    return frames;
}

int64_t AudioMemoryStream::write(int64_t frames, const void* buffer)
{
    if (position_ < 0 || frames <= 0)
        return 0;
    const int64_t frameSize = getFrameSize();
    if (!grow(kHeaderBytes + (position_ + frames) * frameSize))
        return 0;
    std::memcpy(data_ + kHeaderBytes + position_ * frameSize, buffer, static_cast<size_t>(frames * frameSize));
    std::memset(data_, 0, kHeaderBytes);
    length_ = std::max(length_, position_ + frames);
    position_ += frames;
    return frames;
}

bool AudioMemoryStream::setLength(int64_t frames)
{
    if (frames < 0 || !grow(kHeaderBytes + frames * getFrameSize()))
        return false;
    length_ = frames;
    return true;
}

bool AudioMemoryStream::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf<AudioMemoryStream>())
        return false;
    const auto* that = static_cast<const AudioMemoryStream*>(other);
    return size_ == that->size_ && (size_ == 0 || std::memcmp(data_, that->data_, static_cast<size_t>(size_)) == 0);
}

bool AudioMemoryStream::writeTo(FArchive& archive)
{
    FStream& stream = *archive.stream;
    const auto size = static_cast<uint32_t>(size_);
    return stream.writeUInt32(size) && stream.writeUInt32(size) &&
           (size == 0 || stream.writeBytes(data_, static_cast<int32_t>(size))) && stream.writeInt64(length_) &&
           stream.writeFloat(sampleRate_) && stream.writeInt16(bitsPerSample_) && stream.writeInt16(channels_) &&
           stream.writeInt32(sampleFormat_) && stream.writeInt32(0) && archive.error == 0;
}

bool AudioMemoryStream::readFrom(FArchive& archive)
{
    FStream& stream = *archive.stream;
    uint32_t allocated = 0, used = 0;
    if (!stream.readUInt32(&allocated) || !stream.readUInt32(&used) || used > allocated || used > kMaxBlock)
        return false;
    // The bytes are read in steps, so that a damaged size cannot make a large block before the data
    // shows it is there.
    AudioMemoryStream read;
    constexpr int64_t kStep = 1 << 20;
    for (int64_t done = 0; done < used;) {
        const int64_t step = std::min<int64_t>(kStep, used - done);
        if (!read.grow(done + step) || !stream.readBytes(read.data_ + done, static_cast<int32_t>(step)))
            return false;
        done += step;
    }
    int64_t length = 0;
    float rate = 0.0f;
    int16_t bits = 0, channels = 0;
    int32_t format = 0, reserved = 0;
    if (!stream.readInt64(&length) || !stream.readFloat(&rate) || !stream.readInt16(&bits) ||
        !stream.readInt16(&channels) || !stream.readInt32(&format) || !stream.readInt32(&reserved))
        return false;
    if (!isSupportedFormat(bits, channels) || length < 0)
        return false;
    std::free(data_);
    data_ = read.data_;
    size_ = read.size_;
    read.data_ = nullptr;
    read.size_ = 0;
    sampleRate_ = rate;
    bitsPerSample_ = bits;
    channels_ = channels;
    sampleFormat_ = format;
    length_ = length;
    clampLength();
    return archive.error == 0;
}

bool AudioMemoryStream::store(FAttributes& attributes)
{
    if (data_)
        attributes.setBinary("Data", data_, static_cast<int32_t>(size_), false);
    attributes.setInt64("FrameCount", length_);
    attributes.setInt64("Sample Size", bitsPerSample_);
    attributes.setInt64("Channels", channels_);
    attributes.setInt64("Format", sampleFormat_);
    attributes.setFloat("Rate", sampleRate_);
    return true;
}

bool AudioMemoryStream::restore(FAttributes& attributes)
{
    const int64_t size = attributes.getBinarySize("Data");
    if (size <= 0 || size > kMaxBlock)
        return false;
    int16_t bits = bitsPerSample_, channels = channels_;
    int64_t value = 0;
    if (attributes.getInt64("Sample Size", &value))
        bits = static_cast<int16_t>(value);
    if (attributes.getInt64("Channels", &value))
        channels = static_cast<int16_t>(value);
    if (!isSupportedFormat(bits, channels))
        return false;
    AudioMemoryStream read;
    if (!read.grow(std::max(size, size_)) || !attributes.getBinary("Data", read.data_, size))
        return false;
    if (size < size_)
        std::memcpy(read.data_ + size, data_ + size, static_cast<size_t>(size_ - size));
    std::swap(data_, read.data_);
    std::swap(size_, read.size_);
    float rate = 0.0f;
    if (attributes.getFloat("Rate", &rate))
        sampleRate_ = rate;
    if (attributes.getInt64("FrameCount", &value))
        length_ = value;
    bitsPerSample_ = bits;
    channels_ = channels;
    int32_t format = 0;
    if (attributes.getInt32("Format", &format))
        sampleFormat_ = format;
    clampLength();
    return true;
}
