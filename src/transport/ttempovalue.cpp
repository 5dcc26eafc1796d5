// The tempo value: clamping and its two-decimal text.
#include "transport/ttempovalue.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TTempoValue, 0)

void TTempoValue::setFloatValue(double value)
{
    if (std::isnan(value))
        return;
    value = value < kMinimum ? kMinimum : value > kMaximum ? kMaximum : value;
    if (value == value_)
        return;
    value_ = value;
    changed(1);
}

void TTempoValue::setUserFloatValue(double value)
{
    setFloatValue(value);
    reportToTarget();
}

void TTempoValue::getText(CmCString& out) const
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value_, std::chars_format::fixed, 2);
    *(error == std::errc() ? end : buffer) = 0;
    out = buffer;
}

void TTempoValue::setText(const char* text)
{
    if (!text)
        return;
    while (*text == ' ')
        ++text;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    (void)end;
    if (error == std::errc())
        setUserFloatValue(value);
}
