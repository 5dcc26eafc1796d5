// The duration value's text form and entry.
#include "frame/values/usecondsvalue.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "frame/base/fclass.h"
#include "frame/values/unumbertext.h"

OX_REGISTER_CLASS(USecondsValue, 0)

namespace {
// Reads a whole number the way "%d" does (blanks, a sign, digits), held to the 32-bit range; false
// when no digit follows.
bool readWhole(const char*& cursor, int32_t& out)
{
    const char* at = cursor;
    while (std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    bool negative = false;
    if (*at == '+' || *at == '-')
        negative = *at++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*at)))
        return false;
    int64_t number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)); ++at)
        if (number <= std::numeric_limits<int32_t>::max())
            number = number * 10 + (*at - '0');
    out = uSaturateToInt32(negative ? -number : number);
    cursor = at;
    return true;
}
} // namespace

USecondsValue::USecondsValue(int32_t mode) : UIntValue(0, std::numeric_limits<int32_t>::max()), mode_(mode) {}

void USecondsValue::getText(CmCString& out) const
{
    const int32_t seconds = value_;
    int32_t minutes = seconds / 60;
    int32_t hours = 0;
    if (mode_ != 2) {
        minutes = (seconds / 60) % 60;
        hours = seconds / 3600;
    }
    if (hours != 0 || mode_ == 0)
        out.format("%02d:%02d:%02d", hours, minutes, seconds % 60);
    else
        out.format("%02d:%02d", minutes, seconds % 60);
}

void USecondsValue::setText(const char* text)
{
    int32_t fields[3] = {-1, -1, -1}; // hours, minutes, seconds
    const char* cursor = text ? text : "";
    for (int32_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*cursor != ':')
                break;
            ++cursor;
        }
        if (!readWhole(cursor, fields[i]))
            break;
    }
    for (int32_t shift = 0; shift < 2; ++shift) {
        if (fields[2] == -1) {
            fields[2] = fields[1];
            fields[1] = fields[0];
            fields[0] = 0;
        }
    }
    const int64_t total = static_cast<int64_t>(fields[0]) * 3600 + static_cast<int64_t>(fields[1]) * 60 + fields[2];
    setUserValue(uSaturateToInt32(total));
}
