// The value of one hexadecimal digit, as the text readers (ids, escaped paths, XML) read them.
#pragma once

#include <cstdint>

// 0 to 15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other character (also any code beyond ASCII).
inline int fHexDigitValue(int32_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
inline int fHexDigitValue(char c) { return fHexDigitValue(int32_t(c)); }
