// Byte-level helpers shared by the CmCString source files: measuring sources, the case-folding byte
// comparison and the UTF-8 character boundary used wherever text is cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cmtext {

// Lengths stay below the 32-bit limit so that length + 1 (the block size) always fits.
constexpr int32_t kMaxLength = INT32_MAX - 1;

inline int32_t clampLength(size_t length)
{
    return length > static_cast<size_t>(kMaxLength) ? kMaxLength : static_cast<int32_t>(length);
}

// The length of a zero-terminated source given with an optional length: a negative length means up to
// the terminator; a given length never reads past a terminator that comes earlier.
inline int32_t sourceLength(const char* text, int32_t length)
{
    if (!text)
        return 0;
    if (length < 0)
        return clampLength(std::strlen(text));
    return static_cast<int32_t>(::strnlen(text, static_cast<size_t>(length)));
}

inline unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Compares at most `limit` bytes, stopping after a terminator the way strncmp does; letters A to Z
// equal a to z when `sensitive` is false. Returns -1, 0 or 1.
inline int32_t compareBytes(const char* a, const char* b, size_t limit, bool sensitive)
{
    for (size_t i = 0; i < limit; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!sensitive) {
            ca = foldAscii(ca);
            cb = foldAscii(cb);
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

// The largest count <= `count` such that the first count bytes of `text` do not end inside a UTF-8
// sequence. Bytes that are not UTF-8 are left as they are.
inline int32_t utf8Boundary(const char* text, int32_t count)
{
    int32_t start = count;
    int32_t continuation = 0;
    while (start > 0 && continuation < 4 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++continuation;
    }
    if (start == 0)
        return count;
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    const int32_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (needed == 1)
        return count;
    return (start - 1) + needed > count ? start - 1 : count;
}

} // namespace cmtext
