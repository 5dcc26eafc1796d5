// AudioConverter: the order of the steps and the buffers between them, byte swapping and the
// layout step.
#include "audiofile/audioconverter.h"

#include <algorithm>
#include <cstring>

#include "audiofile/alsampleconverter.h"
#include "audiofile/audiostream.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(AudioConverter, 0)

namespace {

enum Step { kLayoutIn, kRateEarly, kWidth, kChannels, kRateLate, kLayoutOut, kStepCount };
constexpr size_t kRateWorkA = kStepCount;
constexpr size_t kRateWorkB = kStepCount + 1;

int32_t sampleBytes(int32_t bits) { return (bits + 7) / 8; }

} // namespace

AudioConverter::AudioConverter(int32_t quality) : quality_(quality), work_(kStepCount + 2) {}

AudioConverter::AudioConverter(const AudioConverter& other)
    : CmObject(other), source(other.source), target(other.target), quality_(other.quality_), work_(other.work_)
{
}

AudioConverter::~AudioConverter() = default;

void AudioConverter::setSource(AudioStream& stream)
{
    source = {stream.getSampleRate(), stream.getFrameSize(),  stream.getBitsPerSample(), stream.getSampleFormat(),
              stream.getByteOrder(),  stream.getChannels(), stream.getChannelLayout()};
}

void AudioConverter::setTarget(AudioStream& stream)
{
    target = {stream.getSampleRate(), stream.getFrameSize(),  stream.getBitsPerSample(), stream.getSampleFormat(),
              stream.getByteOrder(),  stream.getChannels(), stream.getChannelLayout()};
}

void AudioConverter::reset()
{
    if (rateConverter_)
        rateConverter_->reset();
}

uint8_t* AudioConverter::work(size_t index, int64_t bytes)
{
    std::vector<uint8_t>& buffer = work_[index];
    if (static_cast<int64_t>(buffer.size()) < bytes)
        buffer.resize(static_cast<size_t>(bytes));
    return buffer.data();
}

bool AudioConverter::swapBytes(void* data, int64_t samples, int32_t bits)
{
    auto* bytes = static_cast<uint8_t*>(data);
    switch (bits) {
    case 8:
        return true;
    case 16:
        for (int64_t i = 0; i < samples; ++i)
            std::swap(bytes[2 * i], bytes[2 * i + 1]);
        return true;
    case 24:
        for (int64_t i = 0; i < samples; ++i)
            std::swap(bytes[3 * i], bytes[3 * i + 2]);
        return true;
    case 32:
        for (int64_t i = 0; i < samples; ++i) {
            std::swap(bytes[4 * i], bytes[4 * i + 3]);
            std::swap(bytes[4 * i + 1], bytes[4 * i + 2]);
        }
        return true;
    default:
        return false;
    }
}

bool AudioConverter::convertLayout(const void* sourceData, void* destination, int64_t frames, int32_t channels,
                                   int32_t bits, bool toInterleaved)
{
    const int32_t size = bits / 8;
    if ((bits != 8 && bits != 16 && bits != 32) || channels <= 0)
        return false;
    const auto* in = static_cast<const uint8_t*>(sourceData);
    auto* out = static_cast<uint8_t*>(destination);
    for (int32_t channel = 0; channel < channels; ++channel) {
        for (int64_t i = 0; i < frames; ++i) {
            const int64_t interleaved = (i * channels + channel) * size;
            const int64_t planar = (channel * frames + i) * size;
            if (toInterleaved)
                std::memcpy(out + interleaved, in + planar, static_cast<size_t>(size));
            else
                std::memcpy(out + planar, in + interleaved, static_cast<size_t>(size));
        }
    }
    return true;
}

bool AudioConverter::convert(void* destination, void* sourceData, int64_t& frames, bool last)
{
    if (frames < 0 || source.channels <= 0 || target.channels <= 0)
        return false;
    const bool rate = source.sampleRate != target.sampleRate;
    const bool width = source.bitsPerSample != target.bitsPerSample ||
                       ((source.bitsPerSample == 8 || source.bitsPerSample == 32) && source.sampleFormat != target.sampleFormat);
    const bool channels = source.channels != target.channels;
    bool layoutIn = source.channelLayout == 1 && source.channels >= 2;
    bool layoutOut = target.channelLayout == 1 && target.channels >= 2;
    // The other steps work on either layout when only the width changes.
    if (source.channels >= 2 && !channels && !rate && source.channelLayout == target.channelLayout)
        layoutIn = layoutOut = false;
    const bool early = rate && (source.sampleRate > target.sampleRate || (target.bitsPerSample == 24 && source.bitsPerSample != 24));
    const bool needed[kStepCount] = {layoutIn, rate && early, width, channels, rate && !early, layoutOut};
    int lastStep = -1;
    for (int step = 0; step < kStepCount; ++step)
        if (needed[step])
            lastStep = step;

    if (source.byteOrder != 0 && !swapBytes(sourceData, frames * source.channels, source.bitsPerSample))
        return false;
    const void* current = sourceData;
    const int32_t targetBytes = sampleBytes(target.bitsPerSample);
    for (int step = 0; step < kStepCount; ++step) {
        if (!needed[step])
            continue;
        const bool isLast = step == lastStep;
        auto into = [&](int64_t bytes) -> void* { return isLast ? destination : work(static_cast<size_t>(step), bytes); };
        void* out = nullptr;
        bool ok = false;
        switch (step) {
        case kLayoutIn:
            out = into(frames * source.frameSize);
            ok = convertLayout(current, out, frames, source.channels, source.bitsPerSample, true);
            break;
        case kRateEarly:
        case kRateLate: {
            const Format& side = step == kRateEarly ? source : target;
            const int32_t channelCount = step == kRateEarly ? source.channels : target.channels;
            const int64_t room = ALSampleRateConverter::getOutputFrames(frames, source.sampleRate, target.sampleRate, quality_ != 0);
            out = into(room * sampleBytes(side.bitsPerSample) * channelCount);
            ok = convertRate(current, out, frames, step == kRateEarly, last);
            break;
        }
        case kWidth: {
            out = into(frames * targetBytes * source.channels);
            Format from = source;
            ok = convertWidth(current, from, out, target, frames * source.channels);
            break;
        }
        case kChannels:
            out = into(frames * targetBytes * target.channels);
            ok = convertChannels(current, source.channels, out, target.channels, target.bitsPerSample,
                                 target.sampleFormat, frames);
            break;
        case kLayoutOut:
            out = into(frames * target.frameSize);
            ok = convertLayout(current, out, frames, target.channels, target.bitsPerSample, false);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
        current = out;
    }
    if (lastStep < 0)
        std::memmove(destination, sourceData, static_cast<size_t>(frames * target.frameSize));
    if (target.byteOrder != 0 && !swapBytes(destination, frames * target.channels, target.bitsPerSample))
        return false;
    return true;
}
