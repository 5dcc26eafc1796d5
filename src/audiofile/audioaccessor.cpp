// AudioAccessor: opening the stream, the format fields, positions across a rate change, and reads
// and writes with conversion.
#include "audiofile/audioaccessor.h"

#include <algorithm>
#include <cstring>

#include "audiofile/alsampleconverter.h"
#include "audiofile/audioconverter.h"
#include "audiofile/audioformat.h"
#include "audiofile/audiostream.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(AudioAccessor, 0)

namespace {

int32_t openModeOf(int32_t flags)
{
    if (flags & AudioAccessor::kWrite)
        return AudioStream::kOpenWrite;
    return flags & AudioAccessor::kExclusive ? AudioStream::kOpenReadExclusive : AudioStream::kOpenRead;
}

} // namespace

AudioAccessor::AudioAccessor(AudioStream* stream, int32_t accessFlags, int32_t quality)
    : quality_(quality), accessFlags_(accessFlags)
{
    if (!stream)
        return;
    if (!stream->isValid() || ((accessFlags & kWrite) && stream->isReadOnly())) {
        if (accessFlags & kAdoptOpen)
            stream->close();
        return;
    }
    if (!(accessFlags & kAdoptOpen) && !stream->open(openModeOf(accessFlags)))
        return;
    opened_ = true;
    stream->retain();
    stream_ = stream;
    takeStreamFormat();
}

AudioAccessor::AudioAccessor(const AudioAccessor& other)
    : FShared(other), quality_(other.quality_), position_(other.position_), accessFlags_(other.accessFlags_),
      sampleRate_(other.sampleRate_), bitsPerSample_(other.bitsPerSample_), frameSize_(other.frameSize_),
      sampleFormat_(other.sampleFormat_), channelLayout_(other.channelLayout_), channels_(other.channels_),
      byteOrder_(other.byteOrder_)
{
    if (other.opened_ && other.stream_->open(openModeOf(accessFlags_))) {
        opened_ = true;
        stream_ = other.stream_;
        stream_->retain();
    }
}

AudioAccessor::~AudioAccessor()
{
    if (opened_) {
        stream_->close();
        stream_->release();
    }
}

void AudioAccessor::takeStreamFormat()
{
    if (!stream_)
        return;
    takeFormatFrom(*stream_, false);
}

void AudioAccessor::takeFormatFrom(AudioStream& other, bool keepByteOrder)
{
    sampleRate_ = other.getSampleRate();
    frameSize_ = other.getFrameSize();
    bitsPerSample_ = other.getBitsPerSample();
    sampleFormat_ = other.getSampleFormat();
    channelLayout_ = other.getChannelLayout();
    channels_ = other.getChannels();
    byteOrder_ = keepByteOrder && stream_ ? stream_->getByteOrder() : 0;
}

void AudioAccessor::copyFormat(const AudioAccessor& other)
{
    sampleRate_ = other.sampleRate_;
    frameSize_ = other.frameSize_;
    bitsPerSample_ = other.bitsPerSample_;
    sampleFormat_ = other.sampleFormat_;
    channelLayout_ = other.channelLayout_;
    channels_ = other.channels_;
    byteOrder_ = other.byteOrder_;
}

void AudioAccessor::setFormat(const AudioFormat& format, int32_t layout)
{
    sampleRate_ = format.sampleRate;
    bitsPerSample_ = format.bitsPerSample;
    channels_ = format.channels;
    sampleFormat_ = format.getSampleFormat();
    frameSize_ = format.bitsPerSample * format.channels / 8;
    channelLayout_ = layout;
    byteOrder_ = 0;
}

namespace {

// Frame size and bits agree unless samples sit in wider containers (24-bit samples may).
bool agree(int32_t frameSize, int32_t bits, int32_t channels)
{
    return channels > 0 && frameSize >= bits / 8 * channels && (bits >= frameSize / channels * 8 || bits == 24);
}

} // namespace

void AudioAccessor::setFrameSize(int32_t size)
{
    frameSize_ = size;
    if (!agree(frameSize_, bitsPerSample_, channels_) && channels_ > 0)
        bitsPerSample_ = frameSize_ * 8 / channels_;
}

void AudioAccessor::setBitsPerSample(int32_t bits)
{
    bitsPerSample_ = bits;
    if (!agree(frameSize_, bitsPerSample_, channels_))
        frameSize_ = bitsPerSample_ / 8 * channels_;
}

void AudioAccessor::setChannels(int32_t channels)
{
    channels_ = channels;
    if (!agree(frameSize_, bitsPerSample_, channels_))
        frameSize_ = bitsPerSample_ / 8 * channels_;
}

double AudioAccessor::ratio()
{
    return static_cast<double>(stream_->getSampleRate()) / static_cast<double>(sampleRate_);
}

int64_t AudioAccessor::getLength()
{
    if (!opened_)
        return 0;
    const int64_t length = stream_->getLength();
    if (stream_->getSampleRate() == sampleRate_)
        return length;
    return ALSampleRateConverter::getOutputFrames(length, stream_->getSampleRate(), sampleRate_, quality_ != 0);
}

int64_t AudioAccessor::getPosition()
{
    if (!opened_ || stream_->getSampleRate() == sampleRate_)
        return position_;
    return static_cast<int64_t>(static_cast<double>(position_) / ratio());
}

int64_t AudioAccessor::setPosition(int64_t position)
{
    // Frames converted ahead belong to the old place.
    surplusStart_ = surplusEnd_ = 0;
    inputEnded_ = false;
    if (converter_)
        converter_->reset();
    if (!opened_ || stream_->getSampleRate() == sampleRate_) {
        position_ = position;
        return position;
    }
    position_ = static_cast<int64_t>(static_cast<double>(position) * ratio());
    return static_cast<int64_t>(static_cast<double>(position_) / ratio());
}

bool AudioAccessor::needsConversion()
{
    AudioStream& s = *stream_;
    return s.getSampleRate() != sampleRate_ || s.getBitsPerSample() != bitsPerSample_ ||
           s.getFrameSize() != frameSize_ || s.getSampleFormat() != sampleFormat_ ||
           s.getChannelLayout() != channelLayout_ || s.getChannels() != channels_ || s.getByteOrder() != byteOrder_;
}

AudioConverter* AudioAccessor::converter()
{
    if (!converter_)
        converter_ = std::make_unique<AudioConverter>(quality_);
    return converter_.get();
}

uint8_t* AudioAccessor::grow(std::vector<uint8_t>& buffer, int64_t bytes)
{
    if (static_cast<int64_t>(buffer.size()) < bytes)
        buffer.resize(static_cast<size_t>(bytes));
    return buffer.data();
}

void AudioConverter::setSource(const AudioAccessor& accessor)
{
    source = {accessor.getSampleRate(), accessor.getFrameSize(), accessor.getBitsPerSample(), accessor.getSampleFormat(),
              accessor.getByteOrder(),  accessor.getChannels(),  accessor.getChannelLayout()};
}

void AudioConverter::setTarget(const AudioAccessor& accessor)
{
    target = {accessor.getSampleRate(), accessor.getFrameSize(), accessor.getBitsPerSample(), accessor.getSampleFormat(),
              accessor.getByteOrder(),  accessor.getChannels(),  accessor.getChannelLayout()};
}

int64_t AudioAccessor::read(int64_t frames, void* buffer)
{
    if (!opened_ || frames <= 0 || !buffer)
        return -1;
    AudioStreamAccess access(*stream_);
    if (!needsConversion()) {
        if (stream_->seek(position_) != position_)
            return -1;
        const int64_t got = stream_->read(frames, buffer);
        if (got > 0)
            position_ += got;
        return got;
    }
    if (channelLayout_ != 1 || channels_ < 2)
        return readConverted(frames, static_cast<uint8_t*>(buffer));
    // One channel after another: converted interleaved, laid out for the frames handed out.
    uint8_t* interleaved = grow(scratch_, frames * frameSize_);
    const int64_t got = readConverted(frames, interleaved);
    if (got > 0 && !AudioConverter::convertLayout(interleaved, buffer, got, channels_, bitsPerSample_, false))
        return -1;
    return got;
}

// Converts stream blocks into the surplus buffer and hands out at most `frames` of them; what is
// left waits for the next read. A rate conversion holds frames back, so blocks are read until the
// request is met or the stream has ended (its last block flushes the converter).
int64_t AudioAccessor::readConverted(int64_t frames, uint8_t* buffer)
{
    AudioConverter& convert = *converter();
    convert.setSource(*stream_);
    convert.target = {sampleRate_, frameSize_, bitsPerSample_, sampleFormat_, byteOrder_, channels_, 0};
    if (frameSize_ <= 0 || convert.source.frameSize <= 0)
        return -1;
    const bool rateChange = convert.source.sampleRate != sampleRate_;
    int64_t produced = 0;
    auto handOut = [&]() {
        const int64_t take = std::min((surplusEnd_ - surplusStart_) / frameSize_, frames - produced);
        if (take <= 0)
            return;
        std::memcpy(buffer + produced * frameSize_, surplus_.data() + surplusStart_, static_cast<size_t>(take * frameSize_));
        surplusStart_ += take * frameSize_;
        produced += take;
    };
    handOut();
    if (!rateChange && produced < frames) {
        // Frame for frame: straight into the caller's buffer.
        if (stream_->seek(position_) != position_)
            return produced > 0 ? produced : -1;
        uint8_t* block = grow(buffer_, (frames - produced) * convert.source.frameSize);
        int64_t got = stream_->read(frames - produced, block);
        if (got <= 0)
            return produced > 0 ? produced : got;
        position_ += got;
        if (!convert.convert(buffer + produced * frameSize_, block, got, false))
            return -1;
        return produced + got;
    }
    while (produced < frames && !inputEnded_) {
        const int64_t wanted = frames - produced;
        const int64_t blockFrames = rateChange
            ? std::max<int64_t>(1, ALSampleRateConverter::getInputFrames(wanted, convert.source.sampleRate, sampleRate_))
            : wanted;
        if (stream_->seek(position_) != position_)
            return produced > 0 ? produced : -1;
        uint8_t* block = grow(buffer_, blockFrames * convert.source.frameSize);
        const int64_t got = stream_->read(blockFrames, block);
        if (got < 0)
            return produced > 0 ? produced : -1;
        if (got == 0 && !rateChange)
            break;
        position_ += got;
        const bool last = rateChange && (got == 0 || position_ >= stream_->getLength());
        const int64_t room = rateChange
            ? ALSampleRateConverter::getOutputFrames(got, convert.source.sampleRate, sampleRate_, quality_ != 0)
            : got;
        int64_t made = got;
        if (!convert.convert(grow(surplus_, room * frameSize_), block, made, last))
            return -1;
        inputEnded_ = last;
        surplusStart_ = 0;
        surplusEnd_ = made * frameSize_;
        handOut();
    }
    return produced;
}

int64_t AudioAccessor::write(int64_t frames, const void* buffer, bool lastBlock)
{
    if (!opened_ || frames <= 0 || !buffer)
        return -1;
    AudioStreamAccess access(*stream_);
    stream_->seek(position_);
    int64_t written = 0;
    if (!needsConversion()) {
        written = stream_->write(frames, buffer);
    } else {
        AudioConverter& convert = *converter();
        convert.setSource(*this);
        convert.setTarget(*stream_);
        const bool rateChange = convert.target.sampleRate != sampleRate_;
        const int64_t room = rateChange
            ? ALSampleRateConverter::getOutputFrames(frames, sampleRate_, convert.target.sampleRate, quality_ != 0)
            : frames;
        // The converter may swap the source in place: the caller's block stays as it is.
        uint8_t* copy = grow(scratch_, frames * frameSize_);
        std::memcpy(copy, buffer, static_cast<size_t>(frames * frameSize_));
        int64_t made = frames;
        uint8_t* out = grow(buffer_, room * std::max(convert.target.frameSize, 1));
        if (!convert.convert(out, copy, made, lastBlock))
            return -1;
        written = made > 0 ? stream_->write(made, out) : 0;
    }
    if (written > 0)
        position_ += written;
    return written;
}
