// USeparator: the etched line between groups of controls, vertical when taller than wide.
#pragma once

#include "frame/gui/controls/udecor.h"

// Reference counted like every view; main thread.
class USeparator : public UDecor {
    OX_CLASS(USeparator, UDecor)
public:
    USeparator() = default;
    explicit USeparator(const URect& rect) : UDecor(rect, nullptr) {}
    USeparator(const USeparator& other) = default;

    bool drawFrame(const URect& update) override;
    // A separator that changes direction or place is repainted whole.
    bool setSize(const URect& frame, bool invalidate) override;
};
