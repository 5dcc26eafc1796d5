// UInverseIntValue, an integer value whose steps run the other way: stepping up lowers the number,
// so that a row field's up arrow moves to the row above.
#pragma once

#include "frame/values/uvalue.h"

// Shared like every value; main thread.
class UInverseIntValue : public UIntValue {
    OX_CLASS(UInverseIntValue, UIntValue)
public:
    UInverseIntValue() : UIntValue(0, 1) {}
    UInverseIntValue(int32_t min, int32_t max) : UIntValue(min, max) {}

    void increment() override { UValue::decrement(); }
    void decrement() override { UValue::increment(); }
};
