// UValue: the value object behind controls: a number with a style and flags, announcing each
// change to its dependents.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Reference-counted; held by the node or view that offers it, observed by controls and models
// through the dependency mechanism. Main thread.
class UValue : public FShared {
    OX_CLASS(UValue, FShared)
public:
    enum Flags : uint32_t {
        kStyleMask = 0x000F,
        kEnabled = 0x0200,
        kQuiet = 0x0800, // changes are not announced
    };

    explicit UValue(double value = 0.0, int32_t style = 0) : value_(value), flags_(uint32_t(style) & kStyleMask) {}

    double getValue() const { return value_; }
    // Announces the change (code 1) when the value differs and notifications are on.
    void setValue(double value);
    // A change as the user makes it through a control.
    void setUserValue(double value) { setValue(value); }
    int32_t getStyle() const { return int32_t(flags_ & kStyleMask); }
    void setNotifying(bool notifying);
    bool isNotifying() const { return !(flags_ & kQuiet); }
    uint32_t getFlags() const { return flags_; }

private:
    double value_;
    uint32_t flags_;
};
