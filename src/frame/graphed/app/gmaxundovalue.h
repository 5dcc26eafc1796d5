// GMaxUndoValue: the value of the preference "Maximum Undo": 1 to 100000, the maximum standing for
// no limit and shown as "oo".
#pragma once

#include "frame/values/uvalue.h"

// Owned by its preference; main thread.
class GMaxUndoValue : public UIntValue {
    OX_CLASS(GMaxUndoValue, UIntValue)
public:
    GMaxUndoValue() : UIntValue(1, 100000) {}
    GMaxUndoValue(const GMaxUndoValue& other) = default;

    void getText(CmCString& out) const override;
    // A text that does not begin with a digit selects the maximum.
    void setText(const char* text) override;
};

// The process-wide settings of the user-interface preferences that have no other owner yet.
struct GUserInterfaceSettings {
    static bool showTips;
    // Milliseconds before a movement counts as a drag; handed to the controller as it changes.
    static int32_t dragDelay;
};
