// UStringListValue: an integer value that indexes a list of texts (the part that lists of
// components and modules need; observers and limits come with the value classes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"

// Reference-counted; made by its user. Main thread only.
class UStringListValue : public FShared {
    OX_CLASS(UStringListValue, FShared)
public:
    UStringListValue() = default;

    void addString(const char* text) { strings_.emplace_back(text ? text : ""); }
    void removeAll() { strings_.clear(); }
    int32_t countStrings() const { return static_cast<int32_t>(strings_.size()); }
    // Null outside the list.
    const char* getStringAt(int32_t index) const;
    // True when a text equals one of the list byte for byte.
    bool containsString(const char* text) const;

    int32_t getValue() const { return value_; }
    void setValue(int32_t value) { value_ = value; }

private:
    std::vector<std::string> strings_;
    int32_t value_ = 0;
};
