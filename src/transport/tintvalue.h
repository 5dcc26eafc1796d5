// TIntValue, TStringValue and TStringListValue: the plain values the transport device shows beside
// its times: switches and meters (integers in a range), a status text and a choice of texts.
#pragma once

#include <string>
#include <vector>

#include "transport/tvalue.h"

// An integer between a minimum and a maximum; a switch is one of 0 to 1. Shared like every value;
// main thread. Dependents hear change 1 only when the number moved.
class TIntValue : public TValue {
    OX_CLASS(TIntValue, TValue)
public:
    explicit TIntValue(int32_t min = 0, int32_t max = 1, int32_t value = 0);
    TIntValue(const TIntValue& other) = default;

    void setValue(int32_t value) override;
    int32_t getValue() const override { return value_; }
    int32_t getMin() const override { return min_; }
    void setMin(int32_t min) override;
    int32_t getMax() const override { return max_; }
    void setMax(int32_t max) override;
    void increment() override { setUserValue(value_ + 1); }
    void decrement() override { setUserValue(value_ - 1); }
    bool isOn() const { return value_ != 0; }

    void getText(CmCString& out) const override;
    void setText(const char* text) override;
    // The number as a 32-bit integer.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    int32_t value_;
    int32_t min_;
    int32_t max_;
};

// A text shown as it is. Shared like every value; main thread.
class TStringValue : public TValue {
    OX_CLASS(TStringValue, TValue)
public:
    explicit TStringValue(const char* text = nullptr) : text_(text ? text : "") {}
    TStringValue(const TStringValue& other) = default;

    void getText(CmCString& out) const override { out = text_.c_str(); }
    // Change 1 only when the text differs.
    void setText(const char* text) override;

private:
    std::string text_;
};

// The index of one of its texts. Shared like every value; main thread.
class TStringListValue : public TIntValue {
    OX_CLASS(TStringListValue, TIntValue)
public:
    TStringListValue() : TIntValue(0, -1, 0) {}
    TStringListValue(const TStringListValue& other) = default;

    void addItem(const char* text);
    int32_t countItems() const { return int32_t(items_.size()); }
    const char* getItem(int32_t index) const;
    void getText(CmCString& out) const override;
    // Chooses the item of that text; an unknown text changes nothing.
    void setText(const char* text) override;

private:
    std::vector<std::string> items_;
};
