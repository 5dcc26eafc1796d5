// FUID: byte and word forms, random generation and the text forms of ids.
#include "frame/base/fuid.h"

#include <sys/random.h>

#include <cstdio>
#include <cstring>

#include "frame/base/cmpluginterface.h"
#include "frame/base/fhexdigit.h"
#include "frame/base/flog.h"

namespace {

// Reads `digits` hexadecimal characters; false on any other character.
bool readHex(const char* text, int digits, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = fHexDigitValue(text[i]);
        if (v < 0)
            return false;
        value = (value << 4) | static_cast<uint32_t>(v);
    }
    return true;
}

void putLittle(uint8_t* out, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getLittle(const uint8_t* in, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

// Parses the three groups and eight bytes at the given character offsets.
bool parseParts(const char* text, const int offsets[11], uint8_t out[16])
{
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t third = 0;
    if (!readHex(text + offsets[0], 8, first) || !readHex(text + offsets[1], 4, second) ||
        !readHex(text + offsets[2], 4, third))
        return false;
    putLittle(out, first, 4);
    putLittle(out + 4, second, 2);
    putLittle(out + 6, third, 2);
    for (int i = 0; i < 8; ++i) {
        uint32_t byte = 0;
        if (!readHex(text + offsets[3 + i], 2, byte))
            return false;
        out[8 + i] = static_cast<uint8_t>(byte);
    }
    return true;
}

} // namespace

FUID::FUID(const void* bytes)
{
    *this = bytes;
}

FUID::FUID(uint32_t word1, uint32_t word2, uint32_t word3, uint32_t word4)
{
    putLittle(bytes_, word1, 4);
    putLittle(bytes_ + 4, word2 >> 16, 2);
    putLittle(bytes_ + 6, word2 & 0xFFFF, 2);
    for (int i = 0; i < 4; ++i) {
        bytes_[8 + i] = static_cast<uint8_t>(word3 >> (24 - 8 * i));
        bytes_[12 + i] = static_cast<uint8_t>(word4 >> (24 - 8 * i));
    }
}

FUID& FUID::operator=(const void* bytes)
{
    if (bytes)
        std::memcpy(bytes_, bytes, kSize);
    else
        std::memset(bytes_, 0, kSize);
    return *this;
}

bool FUID::operator==(const FUID& other) const
{
    return std::memcmp(bytes_, other.bytes_, kSize) == 0;
}

bool FUID::equals(const void* bytes) const
{
    return bytes && std::memcmp(bytes_, bytes, kSize) == 0;
}

uint32_t FUID::getWord(int32_t index) const
{
    auto bigEndian = [this](int start) {
        return (uint32_t(bytes_[start]) << 24) | (uint32_t(bytes_[start + 1]) << 16) |
               (uint32_t(bytes_[start + 2]) << 8) | uint32_t(bytes_[start + 3]);
    };
    switch (index) {
    case 1:
        return getLittle(bytes_, 4);
    case 2:
        return (getLittle(bytes_ + 4, 2) << 16) | getLittle(bytes_ + 6, 2);
    case 3:
        return bigEndian(8);
    case 4:
        return bigEndian(12);
    default:
        return 0;
    }
}

bool FUID::generate()
{
    uint8_t fresh[kSize];
    if (::getrandom(fresh, sizeof fresh, 0) != static_cast<ssize_t>(sizeof fresh))
        return false;
    fresh[7] = static_cast<uint8_t>((fresh[7] & 0x0F) | 0x40); // version 4 in the third group
    fresh[8] = static_cast<uint8_t>((fresh[8] & 0x3F) | 0x80); // the standard variant
    std::memcpy(bytes_, fresh, kSize);
    return true;
}

bool FUID::isValid() const
{
    for (uint8_t b : bytes_)
        if (b != 0)
            return true;
    return false;
}

void FUID::toString(char* buffer) const
{
    if (!buffer)
        return;
    int n = std::snprintf(buffer, kStringSize, "%08X%04X%04X", getLittle(bytes_, 4), getLittle(bytes_ + 4, 2),
                          getLittle(bytes_ + 6, 2));
    for (int i = 8; i < kSize; ++i)
        n += std::snprintf(buffer + n, kStringSize - n, "%02X", bytes_[i]);
}

bool FUID::fromString(const char* text)
{
    if (!text || std::strlen(text) != 32)
        return false;
    static const int offsets[11] = {0, 8, 12, 16, 18, 20, 22, 24, 26, 28, 30};
    uint8_t parsed[kSize];
    if (!parseParts(text, offsets, parsed))
        return false;
    std::memcpy(bytes_, parsed, kSize);
    return true;
}

void FUID::toRegistryString(char* buffer) const
{
    if (!buffer)
        return;
    std::snprintf(buffer, kRegistryStringSize, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  getLittle(bytes_, 4), getLittle(bytes_ + 4, 2), getLittle(bytes_ + 6, 2), bytes_[8], bytes_[9],
                  bytes_[10], bytes_[11], bytes_[12], bytes_[13], bytes_[14], bytes_[15]);
}

bool FUID::fromRegistryString(const char* text)
{
    if (!text || std::strlen(text) != 38)
        return false;
    static const int offsets[11] = {1, 10, 15, 20, 22, 25, 27, 29, 31, 33, 35};
    uint8_t parsed[kSize];
    if (!parseParts(text, offsets, parsed))
        return false;
    std::memcpy(bytes_, parsed, kSize);
    return true;
}

void FUID::print(char* buffer, int32_t style) const
{
    static const char* const formats[3] = {
        "INLINE_UID (0x%08X, 0x%08X, 0x%08X, 0x%08X)",
        "DECLARE_UID (, 0x%08X, 0x%08X, 0x%08X, 0x%08X)",
        "FUID (0x%08X, 0x%08X, 0x%08X, 0x%08X)",
    };
    if (style < 0 || style > 2)
        return;
    char text[kPrintSize];
    std::snprintf(text, sizeof text, formats[style], getWord(1), getWord(2), getWord(3), getWord(4));
    if (buffer)
        std::memcpy(buffer, text, std::strlen(text) + 1);
    else
        fLog(FLog::kGeneral, "%s", text);
}

void FUID::printNew(int32_t count, int32_t style)
{
    for (int32_t i = 0; i < count; ++i) {
        FUID id;
        if (id.generate())
            id.print(nullptr, style);
    }
}

const FUID& fBaseUID()
{
    static const FUID base(kIUnknownIID);
    return base;
}
