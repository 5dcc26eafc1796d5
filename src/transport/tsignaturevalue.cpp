// The signature value: normalization of typed or stepped fractions, and its text.
#include "transport/tsignaturevalue.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TSignatureValue, 0)

void TSignatureValue::normalize(int32_t& numerator, int32_t& denominator) const
{
    const int32_t current = denominator_;
    if (denominator < 2)
        denominator = 2;
    else if (denominator > 16)
        denominator = 16;
    else if (denominator == 3)
        denominator = current == 2 ? 4 : 2;
    else if (denominator >= 5 && denominator <= 7)
        denominator = current == 4 ? 8 : 4;
    else if (denominator >= 9 && denominator <= 15)
        denominator = current == 8 ? 16 : 8;
    if (numerator < 1)
        numerator = 1;
    else if (numerator > 64)
        numerator = 64;
}

void TSignatureValue::setFraction(int32_t numerator, int32_t denominator)
{
    normalize(numerator, denominator);
    if (numerator == numerator_ && denominator == denominator_)
        return;
    numerator_ = int16_t(numerator);
    denominator_ = int16_t(denominator);
    changed(1);
}

void TSignatureValue::setUserFraction(int32_t numerator, int32_t denominator)
{
    setFraction(numerator, denominator);
    reportToTarget();
}

void TSignatureValue::getText(CmCString& out) const { out.format("%d/%d", numerator_, denominator_); }

void TSignatureValue::setText(const char* text)
{
    if (!text)
        return;
    const char* end = text + std::strlen(text);
    int32_t numerator = 0;
    int32_t denominator = 0;
    const auto first = std::from_chars(text, end, numerator);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != '/')
        return;
    const auto second = std::from_chars(first.ptr + 1, end, denominator);
    if (second.ec != std::errc())
        return;
    setUserFraction(numerator, denominator);
}
