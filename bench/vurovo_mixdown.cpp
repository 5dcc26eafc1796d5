// A whole-process mixdown through the audio engine, the peer of `sox -m` in vurovo_bench: mixes 16-bit
// stereo WAVE files, each at 1/n, offline into one 16-bit stereo WAVE file (rounded, not dithered).
// Usage: vurovo_mixdown OUTPUT.wav INPUT.wav...
#include "vurovo/vurovo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Input {
    std::string path;
    int32_t dataOffset = 0;
    int32_t frames = 0;
};
std::vector<Input> inputs;
float inputGain = 1.0f;
FILE* output = nullptr;
int64_t written = 0;
int64_t wanted = 0;

// The data chunk of a 16-bit stereo WAVE file; false for another file.
bool readHeader(Input& input)
{
    FILE* f = std::fopen(input.path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t header[4096];
    const size_t size = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (size < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    for (size_t at = 12; at + 8 <= size;) {
        uint32_t length;
        std::memcpy(&length, header + at + 4, 4);
        if (std::memcmp(header + at, "fmt ", 4) == 0 && at + 24 <= size) {
            uint16_t tag, channels, bits;
            std::memcpy(&tag, header + at + 8, 2);
            std::memcpy(&channels, header + at + 10, 2);
            std::memcpy(&bits, header + at + 22, 2);
            format = tag == 1 && channels == 2 && bits == 16;
        } else if (std::memcmp(header + at, "data", 4) == 0) {
            input.dataOffset = static_cast<int32_t>(at + 8);
            input.frames = static_cast<int32_t>(length / 4);
            return format;
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

int feeder(int32_t from, int32_t, int32_t channel)
{
    const size_t file = static_cast<size_t>(channel / 2);
    if (channel % 2 || file >= inputs.size() || from >= inputs[file].frames)
        return 1;
    SM_Segment s{};
    s.sampleRate = 44100;
    s.path = inputs[file].path.c_str();
    s.channel = channel;
    s.length = inputs[file].frames;
    s.dataReference = inputs[file].dataOffset;
    s.bitsPerSample = 16;
    s.sampleCode = 4;
    s.channels = 2;
    s.formatClass = 1;
    s.gain = s.gain2 = inputGain;
    SM_append_segment(&s);
    return 1;
}

void writeHeader(uint32_t frames)
{
    const uint32_t data = frames * 4;
    uint8_t h[44];
    const auto u32 = [&](int at, uint32_t v) { std::memcpy(h + at, &v, 4); };
    const auto u16 = [&](int at, uint16_t v) { std::memcpy(h + at, &v, 2); };
    std::memcpy(h, "RIFF", 4);
    u32(4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    u32(16, 16);
    u16(20, 1);
    u16(22, 2);
    u32(24, 44100);
    u32(28, 44100 * 4);
    u16(32, 4);
    u16(34, 16);
    std::memcpy(h + 36, "data", 4);
    u32(40, data);
    std::fseek(output, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, output);
}

// The master outputs of one block as 16-bit frames: rounded to the nearest step and clipped.
void writeBlock(const float* left, const float* right, int frames)
{
    int16_t buffer[2 * 4096];
    for (int i = 0; i < frames; ++i) {
        const float v[2] = {left[i], right[i]};
        for (int c = 0; c < 2; ++c)
            buffer[2 * i + c] = static_cast<int16_t>(std::clamp(std::lrint(v[c] * 32768.0f), -32768L, 32767L));
    }
    std::fwrite(buffer, 4, static_cast<size_t>(frames), output);
    written += frames;
}

float* master[2];

// The progress callback: the master buffers of the block just rendered are written.
int progress(int32_t a, int32_t b)
{
    if (a < 0)
        return 1;
    const int64_t reached = int64_t(a) + b;
    if (reached > written && master[0] && master[1])
        writeBlock(master[0], master[1], static_cast<int>(std::min<int64_t>(reached - written, wanted - written)));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vurovo_mixdown OUTPUT.wav INPUT.wav...\n");
        return 2;
    }
    int32_t frames = 0;
    for (int i = 2; i < argc; ++i) {
        Input input{argv[i]};
        if (!readHeader(input)) {
            std::fprintf(stderr, "%s is not a 16-bit stereo WAVE file\n", argv[i]);
            return 1;
        }
        frames = std::max(frames, input.frames);
        inputs.push_back(input);
    }
    inputGain = 1.0f / static_cast<float>(inputs.size());
    output = std::fopen(argv[1], "wb");
    if (!output) {
        std::fprintf(stderr, "%s cannot be written\n", argv[1]);
        return 1;
    }
    writeHeader(0);
    SM_setZORBDriver("Dummy", 0);
    SM_OpenRecord record{};
    record.channels = static_cast<int16_t>(2 * inputs.size());
    if (!SM_open(&record))
        return 1;
    SM_suspendZORBDriver();
    for (int c = 0; c < 2 * static_cast<int>(inputs.size()); c += 2) {
        SM_setStereo(c, 1);
        SM_setParam(c, SM_PARAM_GAINS, 16384, 0, 0);
        SM_setParam(c + 1, SM_PARAM_GAINS, 0, 16384, 0);
    }
    SM_install_feeder(&feeder);
    master[0] = SM_getMasterBuffer(0);
    master[1] = SM_getMasterBuffer(1);
    wanted = frames;
    SM_OfflineRequest request{};
    request.progress = &progress;
    request.firstFrame = 0;
    request.endFrame = frames;
    const bool rendered = SM_processOffline(&request) > 0;
    SM_close();
    writeHeader(static_cast<uint32_t>(written));
    return std::fclose(output) == 0 && rendered && written == frames ? 0 : 1;
}
