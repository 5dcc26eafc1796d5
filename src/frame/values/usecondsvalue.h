// USecondsValue: a duration in whole seconds, shown and typed as hours, minutes and seconds.
#pragma once

#include <cstdint>

#include "frame/values/uvalue.h"

// Shared like every value (created with one reference); main thread. The text mode: 0 always
// shows hours ("00:01:05"), 1 only when there are any ("01:05"), 2 never (minutes grow past 59).
class USecondsValue : public UIntValue {
    OX_CLASS(USecondsValue, UIntValue)
public:
    explicit USecondsValue(int32_t mode = 0);

    int32_t getMode() const { return mode_; }
    void setMode(int32_t mode) { mode_ = mode; }

    void getText(CmCString& out) const override;
    // "h:m:s", "m:s" or "s"; unreadable text gives 0.
    void setText(const char* text) override;

private:
    int32_t mode_;
};
