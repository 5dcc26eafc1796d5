// TPrerollValue: a pre-roll (or post-roll) length: a time value without negative values, at most
// 60 s, shown short and absolute, counting bars from 0.
#pragma once

#include "transport/ttimevalue.h"

// Shared like every value; main thread. The transport device switches its domain between seconds
// and the musical domain.
class TPrerollValue : public TTimeValue {
    OX_CLASS(TPrerollValue, TTimeValue)
public:
    static constexpr double kMaximumSeconds = 60.0;

    explicit TPrerollValue(const TTimeDomain& domain = TTimeDomain());
    TPrerollValue(const TPrerollValue& other) = default;
};
