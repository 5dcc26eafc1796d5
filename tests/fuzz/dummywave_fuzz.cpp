// Fuzz target: the WAVE files the engine's dummy device plays into its inputs when its settings name
// them, as a user or a test may hand over any file.
#include "fuzzsupport.h"

#include "vurovo/pcm.h"
#include "vurovo/wavefile.h"

#include <string>
#include <vector>

namespace {

// A WAVE file of two frames with the format tag, channels and bits given, its samples written by the
// engine's own encoder.
std::string waveFile(int tag, int channels, int bits, bool extensible)
{
    vurovo::PcmFormat format;
    format.bytes = bits / 8;
    format.kind = tag == 3 ? vurovo::SampleKind::Float : bits == 8 ? vurovo::SampleKind::UnsignedInt
                                                                   : vurovo::SampleKind::SignedInt;
    format.channels = channels;
    std::vector<float> lane = {0.5f, -0.25f};
    std::vector<const float*> sources(size_t(channels), lane.data());
    std::vector<uint8_t> samples(size_t(format.frameBytes()) * lane.size());
    vurovo::encodeFrames(format, sources.data(), channels, int(lane.size()), samples.data());
    std::string b;
    const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i))); };
    const auto u16 = [&](uint16_t v) { b.push_back(char(v)); b.push_back(char(v >> 8)); };
    const uint32_t fmtSize = extensible ? 40 : 16;
    b += "RIFF";
    u32(uint32_t(4 + 8 + fmtSize + 8 + samples.size()));
    b += "WAVEfmt ";
    u32(fmtSize);
    u16(uint16_t(extensible ? 0xFFFE : tag));
    u16(uint16_t(channels));
    u32(44100);
    u32(uint32_t(44100 * format.frameBytes()));
    u16(uint16_t(format.frameBytes()));
    u16(uint16_t(bits));
    if (extensible) {
        u16(22);
        u16(uint16_t(bits));
        u32(0);
        u16(uint16_t(tag));
        b.append(14, '\0');
    }
    b += "data";
    u32(uint32_t(samples.size()));
    b.append(reinterpret_cast<const char*>(samples.data()), samples.size());
    return b;
}

} // namespace

void fuzz::makeSeeds()
{
    addSeed("pcm16-stereo", waveFile(1, 2, 16, false));
    addSeed("pcm24-extensible", waveFile(1, 6, 24, true));
    addSeed("float-mono", waveFile(3, 1, 32, false));
    addSeed("pcm8", waveFile(1, 1, 8, false));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::vector<float>> channels;
    std::string why;
    (void)vurovo::parseWave(data, size, channels, why);
    return 0;
}
