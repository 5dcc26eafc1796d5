// PeakFileHeader: the 96-byte head of a peak file (magic "PIFF", seven big-endian words and the
// audio file's name) and the tests that tie a stored head to an audio stream.
#pragma once

#include <cstdint>

// A plain value; any thread.
struct PeakFileHeader {
    static constexpr int32_t kSize = 96;
    static constexpr int32_t kVersion = 100;
    static constexpr int32_t kNameSize = 64;
    // Limits of a head read from disk that a sound reader accepts.
    static constexpr int32_t kMaxChannels = 1024;
    static constexpr int32_t kMaxBlockSize = 1 << 20;

    char magic[4] = {'P', 'I', 'F', 'F'};
    int32_t version = kVersion;
    int32_t headerSize = kSize;
    int32_t channels = 0;
    int32_t length = 0;
    int32_t blockSize = 0;
    int32_t reserved = -1;
    int32_t hash = 0;
    char name[kNameSize] = {};

    // Magic, a version of at most 100, channels and block size above 0.
    bool isValid() const;
    // Also within the limits a reader accepts, with the pairs starting inside a file of that size.
    bool isSane(int64_t fileSize) const;
    // Magic, version, channels and length; with checkName also hash and name (ASCII case ignored).
    bool matches(const PeakFileHeader& expected, bool checkName) const;
    void setName(const char* text);

    void toBytes(uint8_t out[kSize]) const;
    static PeakFileHeader fromBytes(const uint8_t in[kSize]);
};
