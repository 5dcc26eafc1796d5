// AudioConverter: the channel step. Fewer channels average groups (or keep the first ones); more
// channels repeat each one (or the last one).
#include <cstring>

#include "audiofile/audioconverter.h"
#include "audiofile/samplewidth.h"

namespace {

// Reads and writes one sample of a width as a double, for averaging.
struct SampleIo {
    samplewidth::Kind kind;

    double get(const uint8_t* base, int64_t index) const
    {
        switch (kind) {
        case samplewidth::kS16: {
            int16_t value;
            std::memcpy(&value, base + index * 2, 2);
            return value;
        }
        case samplewidth::kF32: {
            float value;
            std::memcpy(&value, base + index * 4, 4);
            return value;
        }
        default:
            return base[index]; // 8-bit samples by their byte value
        }
    }

    void put(uint8_t* base, int64_t index, double value) const
    {
        switch (kind) {
        case samplewidth::kS16: {
            const auto sample = static_cast<int16_t>(value);
            std::memcpy(base + index * 2, &sample, 2);
            break;
        }
        case samplewidth::kF32: {
            const auto sample = static_cast<float>(value);
            std::memcpy(base + index * 4, &sample, 4);
            break;
        }
        default:
            base[index] = static_cast<uint8_t>(value);
            break;
        }
    }
};

void averageGroups(const uint8_t* in, uint8_t* out, int32_t s, int32_t t, int64_t frames, const SampleIo& io)
{
    const int32_t group = s / t;
    for (int64_t frame = 0; frame < frames; ++frame) {
        for (int32_t channel = 0; channel < t; ++channel) {
            if (io.kind == samplewidth::kF32) {
                float sum = 0.0f;
                for (int32_t k = 0; k < group; ++k)
                    sum += static_cast<float>(io.get(in, frame * s + channel * group + k));
                io.put(out, frame * t + channel, sum / static_cast<float>(group));
            } else {
                double sum = 0.0;
                for (int32_t k = 0; k < group; ++k)
                    sum += io.get(in, frame * s + channel * group + k);
                io.put(out, frame * t + channel, sum / group);
            }
        }
    }
}

// Copies and repeats move samples unchanged, at any width.
void mapChannels(const uint8_t* in, uint8_t* out, int32_t s, int32_t t, int64_t frames, int32_t bytes)
{
    const bool fewer = t < s;
    const bool repeatEach = !fewer && t % s == 0;
    for (int64_t frame = 0; frame < frames; ++frame) {
        for (int32_t channel = 0; channel < t; ++channel) {
            int32_t from = channel;
            if (repeatEach)
                from = channel / (t / s);
            else if (!fewer && channel >= s)
                from = s - 1;
            std::memcpy(out + (frame * t + channel) * bytes, in + (frame * s + from) * bytes, static_cast<size_t>(bytes));
        }
    }
}

} // namespace

bool AudioConverter::convertChannels(const void* sourceData, int32_t s, void* destination, int32_t t, int32_t bits,
                                     int32_t sampleFormat, int64_t frames)
{
    if (s <= 0 || t <= 0)
        return false;
    const samplewidth::Kind kind = samplewidth::kindOf(bits, sampleFormat);
    const int32_t bytes = samplewidth::bytesOf(kind);
    if (kind == samplewidth::kInvalid)
        return false;
    const auto* in = static_cast<const uint8_t*>(sourceData);
    auto* out = static_cast<uint8_t*>(destination);
    const bool average = t < s && !(s % t != 0 && s > 2);
    if (!average) {
        if (kind == samplewidth::kS24 && s % t != 0 && t % s != 0)
            return false;
        mapChannels(in, out, s, t, frames, bytes);
        return true;
    }
    if (kind == samplewidth::kS24 || kind == samplewidth::kS32) {
        // Averaged as floats: 24-bit samples, and 32-bit integers (never as float bits).
        std::vector<float> floats(static_cast<size_t>(frames * s)), mixed(static_cast<size_t>(frames * t));
        if (!samplewidth::convert(in, kind, floats.data(), samplewidth::kF32, frames * s))
            return false;
        averageGroups(reinterpret_cast<const uint8_t*>(floats.data()), reinterpret_cast<uint8_t*>(mixed.data()), s, t,
                      frames, SampleIo{samplewidth::kF32});
        return samplewidth::convert(mixed.data(), samplewidth::kF32, out, kind, frames * t);
    }
    averageGroups(in, out, s, t, frames, SampleIo{kind});
    return true;
}
