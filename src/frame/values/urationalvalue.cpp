// The fraction value: normalizing, text form and entry.
#include "frame/values/urationalvalue.h"

#include <cstdlib>

#include "frame/base/fclass.h"
#include "frame/values/unumbertext.h"

OX_REGISTER_CLASS(URationalValue, 0)

void URationalValue::setNumerator(int32_t numerator) { setRational(numerator, denominator_); }
void URationalValue::setDenominator(int32_t denominator) { setRational(numerator_, denominator); }

void URationalValue::setRational(int32_t numerator, int32_t denominator)
{
    normalize(numerator, denominator);
    if (numerator == numerator_ && denominator == denominator_)
        return;
    numerator_ = numerator;
    denominator_ = denominator;
    changed(1);
}

void URationalValue::getRational(int32_t& numerator, int32_t& denominator) const
{
    numerator = numerator_;
    denominator = denominator_;
}

void URationalValue::setUserRational(int32_t numerator, int32_t denominator)
{
    setRational(numerator, denominator);
    tellTarget();
}

void URationalValue::normalize(int32_t& numerator, int32_t& denominator) const
{
    if (denominator == 0) {
        denominator = 1;
        return;
    }
    if (!(options_ & kPositiveOnly))
        return;
    if (denominator < 0)
        denominator = 1;
    else if (numerator < 0)
        numerator = 1;
}

int32_t URationalValue::getValue() const
{
    // In 64 bits: the smallest numerator over -1 does not fit 32.
    return uSaturateToInt32(static_cast<int64_t>(numerator_) / denominator_);
}

void URationalValue::decrement() { setUserRational(uSaturateToInt32(static_cast<int64_t>(numerator_) - 1), denominator_); }
void URationalValue::increment() { setUserRational(uSaturateToInt32(static_cast<int64_t>(numerator_) + 1), denominator_); }

void URationalValue::copyValue(UValue* other)
{
    if (other && other->isKindOf<URationalValue>()) {
        const auto* fraction = static_cast<URationalValue*>(other);
        setUserRational(fraction->numerator_, fraction->denominator_);
    } else {
        UValue::copyValue(other);
    }
}

void URationalValue::getText(CmCString& out) const
{
    const auto numerator = static_cast<unsigned long>(std::llabs(numerator_));
    const auto denominator = static_cast<unsigned long>(std::llabs(denominator_));
    const bool negative = (numerator_ < 0) != (denominator_ < 0);
    out.format(negative ? "-%lu/%lu" : "%lu/%lu", numerator, denominator);
}

void URationalValue::setText(const char* text)
{
    CmCString entry(text);
    const int32_t comma = entry.find(',');
    if (comma >= 0)
        entry.getBuffer()[comma] = '.';
    double numerator = 0.0;
    double denominator = 1.0;
    const int32_t slash = entry.find('/');
    if (slash >= 0) {
        CmCString lower = entry.substring(slash + 1);
        const int32_t lowerComma = lower.find(',');
        if (lowerComma >= 0)
            lower.getBuffer()[lowerComma] = '.';
        numerator = uScanReal(entry.substring(0, slash).getText());
        denominator = uScanReal(lower.getText());
    } else {
        numerator = uScanReal(entry.getText());
    }
    setUserRational(uTruncToInt32(numerator), uTruncToInt32(denominator));
}
