// UOptionToggle: a text display that steps its value on every click, wrapping from the maximum
// back to the minimum.
#pragma once

#include "frame/gui/controls/utextdisplay.h"

// Reference counted like every view; main thread.
class UOptionToggle : public UTextDisplay {
    OX_CLASS(UOptionToggle, UTextDisplay)
public:
    // Wraps each step in the value's edit bracket.
    static constexpr int32_t kEditBracket = 0x1000;

    UOptionToggle() = default;
    // Without a value the toggle steps a plain on-off value of its own.
    UOptionToggle(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin);
    UOptionToggle(const UOptionToggle& other) = default;

    bool drawFrame(const URect& update) override { return UTextDisplay::drawFrame(update); }
    bool onMouseDown(const UPoint& where) override;
};
