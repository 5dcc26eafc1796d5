// UKeyCodeEdit: the field in which the user presses a key combination: it shows the combination as
// text and keeps the key code for the key-command editor to read.
#pragma once

#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ukeycode.h"

// Reference counted like every view; main thread.
class UKeyCodeEdit : public UTextEdit {
    OX_CLASS(UKeyCodeEdit, UTextEdit)
public:
    UKeyCodeEdit() = default;
    UKeyCodeEdit(const URect& rect, int32_t style, const char* text, const char* name, int32_t margin);
    UKeyCodeEdit(const UKeyCodeEdit& other) = default;

    // While the field is edited every key is captured, except those that move the focus or page
    // (Tab, Shift+Tab, PgUp, PgDown), F1, and the modifier keys on their own.
    bool onKeyDown(const UKeyCode& key) override;
    void getKeyCode(UKeyCode& out) const { out = keyCode_; }
    // Takes the key as if it had been pressed in the field (shown and announced); for programs
    // that fill the field themselves, and for tests.
    void setKeyCode(const UKeyCode& key);

private:
    UKeyCode keyCode_;
};
