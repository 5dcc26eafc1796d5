// Number entry helpers of the value objects.
#include "frame/values/unumbertext.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

const char* uScanRealPrefix(const char* text, double& value)
{
    value = 0.0;
    if (!text)
        return text;
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double read = cLocale ? ::strtod_l(text, &end, cLocale) : std::strtod(text, &end);
    if (end == text)
        return text;
    value = read;
    return end;
}

double uScanReal(const char* text)
{
    double value = 0.0;
    (void)uScanRealPrefix(text, value);
    return value;
}

int32_t uTruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Converting a real outside the target range is undefined, so hold it to the range first.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t uSaturateToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
