// Reading numbers that the user typed into value fields, in the C locale whatever the user's
// locale, and the saturating conversion of real numbers to whole ones that the values share.
#pragma once

#include <cstdint>

// The real number at the start of the text, read the way "%f" reads it (leading blanks, a sign,
// decimals, an exponent) with '.' as the decimal point; 0 when nothing can be read or for null.
double uScanReal(const char* text);
// The same, with where the number ended: the text itself when it does not start with one.
const char* uScanRealPrefix(const char* text, double& value);

// The number truncated toward zero and held to the 32-bit range; NaN gives 0.
int32_t uTruncToInt32(double value);

// Holds a wide whole number to the 32-bit range.
int32_t uSaturateToInt32(int64_t value);
