// URationalValue: a fraction numerator / denominator as a value, shown and typed as "3/4".
#pragma once

#include <cstdint>

#include "frame/values/uvalue.h"

// Shared like every value (created with one reference); main thread. The denominator is never 0:
// normalize turns a zero denominator into 1.
class URationalValue : public UValue {
    OX_CLASS(URationalValue, UValue)
public:
    static constexpr uint16_t kPositiveOnly = 0x1; // option: negative parts become 1

    URationalValue() { flags_ = kEnabled | 2; }

    virtual void setNumerator(int32_t numerator);
    virtual void setDenominator(int32_t denominator);
    virtual int32_t getNumerator() const { return numerator_; }
    virtual int32_t getDenominator() const { return denominator_; }
    virtual void setRational(int32_t numerator, int32_t denominator);
    virtual void getRational(int32_t& numerator, int32_t& denominator) const;
    virtual void setUserRational(int32_t numerator, int32_t denominator);
    virtual void normalize(int32_t& numerator, int32_t& denominator) const;

    void setOptions(uint16_t options) { options_ = options; }
    uint16_t getOptions() const { return options_; }

    void setValue(int32_t value) override { setRational(value, 1); }
    int32_t getValue() const override;
    int32_t getMin() const override { return 0; }
    void setMin(int32_t) override {}
    int32_t getMax() const override { return 100; }
    void setMax(int32_t) override {}
    void decrement() override;
    void increment() override;
    void copyValue(UValue* other) override;
    void getText(CmCString& out) const override;
    // "n/d" or "n"; a comma may stand for the decimal point, parts are truncated to whole numbers.
    void setText(const char* text) override;

private:
    int32_t numerator_ = 1;
    int32_t denominator_ = 1;
    uint16_t options_ = 0;
};
