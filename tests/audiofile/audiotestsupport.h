// Shared pieces of the audio file tests: a private folder of test files inside the build folder,
// file bytes, little-endian RIFF chunk building, and running the independent tools.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audiofile/codecattributes.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

namespace audiotest {

using Bytes = std::vector<uint8_t>;

// A fresh folder below the build's test folder, removed with the fixture.
class FileFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path root = std::filesystem::path(OXBEAM_TEST_OUTPUT_ROOT).parent_path() / "test-files";
        std::filesystem::create_directories(root);
        std::string pattern = (root / "audiofile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return (std::filesystem::path(folder_) / name).string(); }
    FRef<FNPath> nativePath(const std::string& name) const
    {
        return FRef<FNPath>::adopt(new FNPath(path(name).c_str(), FPath::kFile));
    }

    std::string folder_;
};

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t u32At(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

inline uint16_t u16At(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

inline std::string idAt(const Bytes& bytes, size_t at) { return std::string(bytes.begin() + at, bytes.begin() + at + 4); }

// Little-endian building blocks.
inline void put16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void put32(Bytes& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
inline void putId(Bytes& out, const char* id) { out.insert(out.end(), id, id + 4); }

// A chunk with the given size field (the body's length unless told otherwise) and no pad byte.
inline Bytes chunk(const char* id, const Bytes& body, int64_t size = -1)
{
    Bytes out;
    putId(out, id);
    put32(out, static_cast<uint32_t>(size < 0 ? static_cast<int64_t>(body.size()) : size));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes* extra = nullptr)
{
    Bytes body;
    const uint16_t align = static_cast<uint16_t>((bits + 7) / 8 * channels);
    put16(body, tag);
    put16(body, channels);
    put32(body, rate);
    put32(body, align * rate);
    put16(body, align);
    put16(body, bits);
    if (extra) {
        put16(body, static_cast<uint32_t>(extra->size()));
        body.insert(body.end(), extra->begin(), extra->end());
    }
    return body;
}

// The extra bytes of an extensible format: valid bits, channel mask, and the sub-format's GUID.
inline Bytes extensibleExtra(uint16_t validBits, uint32_t mask, uint16_t subFormat)
{
    Bytes extra;
    put16(extra, validBits);
    put32(extra, mask);
    put16(extra, subFormat);
    const uint8_t rest[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extra.insert(extra.end(), rest, rest + sizeof rest);
    return extra;
}

// A "Codec Attributes" record of the extensible PCM format (the caller's reference).
inline CodecAttributes* extensibleRecord(int32_t channels, int32_t bits, int32_t rate, uint32_t mask)
{
    auto* record = new CodecAttributes;
    record->formatTag = 0xFFFE;
    record->channels = channels;
    record->sampleRate = rate;
    record->bitsPerSample = bits;
    record->blockAlign = bits / 8 * channels;
    record->avgBytesPerSec = record->blockAlign * rate;
    record->extraData = extensibleExtra(static_cast<uint16_t>(bits), mask, 1);
    return record;
}

inline Bytes cueBody(std::initializer_list<uint32_t> offsets, uint32_t count)
{
    Bytes body;
    put32(body, count);
    uint32_t id = 0;
    for (uint32_t offset : offsets) {
        put32(body, id++);
        put32(body, offset);
        putId(body, "data");
        put32(body, 0);
        put32(body, 0);
        put32(body, offset);
    }
    return body;
}

// "RIFF" + size + "WAVE" + the chunks.
inline Bytes riff(std::initializer_list<Bytes> chunks)
{
    Bytes inner;
    putId(inner, "WAVE");
    for (const Bytes& c : chunks)
        inner.insert(inner.end(), c.begin(), c.end());
    return chunk("RIFF", inner);
}

// Runs a command of the tests' own making; its standard output, and the exit status in `status`.
inline std::string run(const std::string& command, int* status = nullptr)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int result = ::pclose(pipe);
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

inline bool haveTool(const std::string& check)
{
    int status = 0;
    run(check + " >/dev/null", &status);
    return status == 0;
}

} // namespace audiotest
