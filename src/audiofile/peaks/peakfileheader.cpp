// PeakFileHeader: validity, matching and the big-endian byte form.
#include "audiofile/peaks/peakfileheader.h"

#include <cctype>
#include <cstring>

namespace {

void putWord(uint8_t* at, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
}

int32_t wordAt(const uint8_t* at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
                                static_cast<uint32_t>(at[2]) << 8 | at[3]);
}

} // namespace

bool PeakFileHeader::isValid() const
{
    return std::memcmp(magic, "PIFF", 4) == 0 && version <= kVersion && channels > 0 && blockSize > 0;
}

bool PeakFileHeader::isSane(int64_t fileSize) const
{
    return isValid() && channels <= kMaxChannels && blockSize <= kMaxBlockSize && headerSize >= kSize &&
           headerSize <= fileSize;
}

bool PeakFileHeader::matches(const PeakFileHeader& expected, bool checkName) const
{
    if (std::memcmp(magic, expected.magic, 4) != 0 || version != expected.version || channels != expected.channels ||
        length != expected.length)
        return false;
    if (!checkName)
        return true;
    if (hash != expected.hash)
        return false;
    for (int32_t i = 0; i < kNameSize; ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(expected.name[i])))
            return false;
        if (name[i] == 0)
            break;
    }
    return true;
}

void PeakFileHeader::setName(const char* text)
{
    std::memset(name, 0, sizeof name);
    std::strncpy(name, text, kNameSize - 1);
}

void PeakFileHeader::toBytes(uint8_t out[kSize]) const
{
    std::memcpy(out, magic, 4);
    const int32_t words[7] = {version, headerSize, channels, length, blockSize, reserved, hash};
    for (int32_t i = 0; i < 7; ++i)
        putWord(out + 4 + 4 * i, words[i]);
    std::memcpy(out + 32, name, kNameSize);
}

PeakFileHeader PeakFileHeader::fromBytes(const uint8_t in[kSize])
{
    PeakFileHeader header;
    std::memcpy(header.magic, in, 4);
    int32_t* words[7] = {&header.version, &header.headerSize, &header.channels, &header.length,
                         &header.blockSize, &header.reserved, &header.hash};
    for (int32_t i = 0; i < 7; ++i)
        *words[i] = wordAt(in + 4 + 4 * i);
    std::memcpy(header.name, in + 32, kNameSize);
    header.name[kNameSize - 1] = 0;
    return header;
}
