// Shared by the peak tests: audio streams in memory and on disk whose peaks are known.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audiofile/audiofile.h"
#include "audiofile/audiomemorystream.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

namespace peaktest {

// A 16-bit stream in memory with the samples a function gives for (frame, channel).
inline FRef<AudioMemoryStream> memory(int32_t channels, int32_t frames, const std::function<int16_t(int32_t, int32_t)>& sample)
{
    auto stream = FRef<AudioMemoryStream>::adopt(new AudioMemoryStream);
    stream->setChannels(static_cast<int16_t>(channels));
    std::vector<int16_t> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int32_t f = 0; f < frames; ++f)
        for (int32_t c = 0; c < channels; ++c)
            samples[static_cast<size_t>(f * channels + c)] = sample(f, c);
    stream->write(frames, samples.data());
    stream->seek(0);
    return stream;
}

// A 16-bit WAVE file with the same kind of samples.
inline FRef<AudioFile> wave(const std::string& path, int32_t channels, int32_t frames,
                            const std::function<int16_t(int32_t, int32_t)>& sample)
{
    auto native = FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile));
    auto file = FRef<AudioFile>::adopt(new AudioFile(native.get()));
    file->setChannels(channels);
    file->create();
    FRef<AudioMemoryStream> frames16 = memory(channels, frames, sample);
    file->write(frames, frames16->getData() + frames16->getDataOffset());
    file->close();
    return file;
}

// A sample that makes the peaks of a block differ from block to block and channel to channel.
inline int16_t varied(int32_t frame, int32_t channel)
{
    const int32_t block = frame / 256;
    const int32_t value = ((block * 4099 + channel * 7001 + frame % 5 * 97) % 32000) * ((frame + channel) % 2 ? 1 : -1);
    return static_cast<int16_t>(value);
}

} // namespace peaktest
