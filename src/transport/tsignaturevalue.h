// TSignatureValue: a time signature as a fraction, whose denominator steps between powers of two.
#pragma once

#include <cstdint>

#include "transport/tvalue.h"

// Shared like every value; main thread. 1/1 when made.
class TSignatureValue : public TValue {
    OX_CLASS(TSignatureValue, TValue)
public:
    TSignatureValue() = default;
    TSignatureValue(const TSignatureValue& other) = default;

    int16_t getNumerator() const { return numerator_; }
    int16_t getDenominator() const { return denominator_; }
    // Normalized, then stored; change 1 only when the fraction moved.
    void setFraction(int32_t numerator, int32_t denominator);
    void setUserFraction(int32_t numerator, int32_t denominator);
    // Numerator 1 to 64; a denominator of 2, 4, 8 or 16, reached from another number by stepping
    // from the current denominator towards it.
    void normalize(int32_t& numerator, int32_t& denominator) const;

    // "n/d".
    void getText(CmCString& out) const override;
    // "n/d"; text without both numbers changes nothing.
    void setText(const char* text) override;

private:
    int16_t numerator_ = 1;
    int16_t denominator_ = 1;
};
