// The WAVE reader: the RIFF chunks "fmt " and "data", the samples through the engine's PCM decoder.
#include "vurovo/wavefile.h"

#include "vurovo/pcm.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vurovo {

namespace {

uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

} // namespace

bool parseWave(const uint8_t* bytes, size_t size, std::vector<std::vector<float>>& channels, std::string& why)
{
    const auto refuse = [&](const char* reason) {
        why = reason;
        return false;
    };
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return refuse("is not a WAVE file.");
    PcmFormat format;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = bytes + at;
        const size_t length = u32(chunk + 4);
        const size_t body = at + 8;
        const size_t available = std::min(length, size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16)
                return refuse("has a format chunk that is too short.");
            const uint8_t* f = bytes + body;
            uint16_t tag = u16(f);
            if (tag == 0xFFFE && available >= 26)
                tag = u16(f + 24); // the extensible format's sub-format
            const int count = u16(f + 2);
            const int bits = u16(f + 14);
            const bool isFloat = tag == 3 && bits == 32;
            if (!(isFloat || (tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32))) || count < 1)
                return refuse("holds samples other than 8 to 32-bit integers or 32-bit floats.");
            format.bytes = bits / 8;
            format.kind = isFloat ? SampleKind::Float : bits == 8 ? SampleKind::UnsignedInt : SampleKind::SignedInt;
            format.channels = count;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return refuse("has its samples before their format.");
            const int frames = static_cast<int>(available / size_t(format.frameBytes()));
            channels.assign(size_t(format.channels), std::vector<float>(size_t(frames)));
            for (int c = 0; c < format.channels; ++c)
                decodeChannel(format, bytes + body, frames, c, 1.0f, channels[size_t(c)].data());
            return true;
        }
        if (length > size - body)
            break;
        at = body + length + (length & 1);
    }
    return refuse("holds no samples.");
}

bool readWaveFile(const std::string& path, std::vector<std::vector<float>>& channels, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "\"" + path + "\" cannot be read.";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (parseWave(bytes.data(), bytes.size(), channels, why))
        return true;
    error = "\"" + path + "\" " + why;
    return false;
}

} // namespace vurovo
