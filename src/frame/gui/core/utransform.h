// UTransform: the base of one-dimensional value mappings (integer to integer, float to float), the
// identity here; subclasses change the integer mapping and the float one follows.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Owned by whoever maps values through it. Main thread.
class UTransform : public CmObject {
    OX_CLASS(UTransform, CmObject)
public:
    // Truncates toward zero and maps through transformInt, so a subclass's integer mapping is used.
    virtual float transformFloat(float value);
    virtual int32_t transformInt(int32_t value) { return value; }
};
