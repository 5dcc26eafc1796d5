// TTempoValue: a tempo in quarter notes per minute, 1 to 300, 120 when made, shown with two
// decimals.
#pragma once

#include "transport/tvalue.h"

// Shared like every value; main thread.
class TTempoValue : public TValue {
    OX_CLASS(TTempoValue, TValue)
public:
    static constexpr double kMinimum = 1.0;
    static constexpr double kMaximum = 300.0;
    static constexpr double kDefault = 120.0;

    TTempoValue() = default;
    TTempoValue(const TTempoValue& other) = default;

    double getFloatValue() const { return value_; }
    // Clamped to the range; change 1 only when the tempo moved.
    void setFloatValue(double value);
    void setUserFloatValue(double value);
    int32_t getValue() const override { return int32_t(value_); }
    void setValue(int32_t value) override { setFloatValue(double(value)); }
    int32_t getMin() const override { return int32_t(kMinimum); }
    int32_t getMax() const override { return int32_t(kMaximum); }
    void increment() override { setUserFloatValue(value_ + 1.0); }
    void decrement() override { setUserFloatValue(value_ - 1.0); }
    // "120.00".
    void getText(CmCString& out) const override;
    // A number in the C locale's form; text that is no number changes nothing.
    void setText(const char* text) override;

private:
    double value_ = kDefault;
};
