// AudioConverter: the rate step. Widths the rate converter does not take directly (24 bits, 32-bit
// integers, 8 and 16 bits of more than two channels) go through floats.
#include <algorithm>

#include "audiofile/alsampleconverter.h"
#include "audiofile/audioconverter.h"
#include "audiofile/samplewidth.h"

bool AudioConverter::convertRate(const void* sourceData, void* destination, int64_t& frames, bool onSourceSide,
                                 bool last)
{
    const Format& side = onSourceSide ? source : target;
    const int32_t channels = side.channels;
    const bool highQuality = quality_ != 0;
    if (!rateConverter_)
        rateConverter_ = std::make_unique<ALSampleRateConverter>(1, 44100.0, 48000.0, highQuality);
    if (rateConverter_->getChannels() != channels)
        rateConverter_->setChannels(channels);
    if (rateConverter_->getInputRate() != source.sampleRate || rateConverter_->getOutputRate() != target.sampleRate)
        rateConverter_->setRates(source.sampleRate, target.sampleRate);
    // A ratio the converter refuses would give no frames at all: that is a failure, not silence.
    if (rateConverter_->getRatio() == 0.0)
        return false;

    const samplewidth::Kind kind = samplewidth::kindOf(side.bitsPerSample, side.sampleFormat);
    const int64_t samples = frames * channels;
    const bool direct = channels <= 2 && (kind == samplewidth::kU8 || kind == samplewidth::kS16);
    if (kind == samplewidth::kF32) {
        frames = rateConverter_->processFloat(static_cast<const float*>(sourceData), static_cast<float*>(destination),
                                              frames, channels, last);
        return true;
    }
    if (direct && kind == samplewidth::kS16) {
        frames = rateConverter_->process16(static_cast<const int16_t*>(sourceData), static_cast<int16_t*>(destination),
                                           frames, channels, last);
        return true;
    }
    if (direct && kind == samplewidth::kU8 && !highQuality) {
        frames = rateConverter_->process8(static_cast<const uint8_t*>(sourceData), static_cast<uint8_t*>(destination),
                                          frames, channels);
        return true;
    }
    if (kind == samplewidth::kS8 && channels <= 2 && !highQuality) {
        // Signed bytes are converted as unsigned ones: flip the top bit there and back.
        auto* flipped = work(kRateWorkA, samples);
        const auto* in = static_cast<const uint8_t*>(sourceData);
        for (int64_t i = 0; i < samples; ++i)
            flipped[i] = static_cast<uint8_t>(in[i] ^ 0x80);
        frames = rateConverter_->process8(flipped, static_cast<uint8_t*>(destination), frames, channels);
        auto* out = static_cast<uint8_t*>(destination);
        for (int64_t i = 0; i < frames * channels; ++i)
            out[i] = static_cast<uint8_t>(out[i] ^ 0x80);
        return true;
    }
    if (kind == samplewidth::kInvalid)
        return false;
    // Through floats: 24 bits, 32-bit integers, and 8 or 16 bits of more than two channels.
    const int64_t room = ALSampleRateConverter::getOutputFrames(frames, source.sampleRate, target.sampleRate, highQuality);
    auto* floats = reinterpret_cast<float*>(work(kRateWorkA, samples * 4));
    auto* converted = reinterpret_cast<float*>(work(kRateWorkB, room * channels * 4));
    if (!samplewidth::convert(sourceData, kind, floats, samplewidth::kF32, samples))
        return false;
    frames = rateConverter_->processFloat(floats, converted, frames, channels, last);
    return samplewidth::convert(converted, samplewidth::kF32, destination, kind, frames * channels);
}

bool AudioConverter::convertWidth(const void* sourceData, const Format& from, void* destination, const Format& to,
                                  int64_t samples)
{
    return samplewidth::convert(sourceData, samplewidth::kindOf(from.bitsPerSample, from.sampleFormat), destination,
                                samplewidth::kindOf(to.bitsPerSample, to.sampleFormat), samples);
}
