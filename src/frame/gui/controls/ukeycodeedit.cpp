// The key code edit: capturing a pressed key combination.
#include "frame/gui/controls/ukeycodeedit.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/ukeytable.h"

OX_REGISTER_CLASS(UKeyCodeEdit, 0)

UKeyCodeEdit::UKeyCodeEdit(const URect& rect, int32_t style, const char* text, const char* name, int32_t margin)
    : UTextEdit(rect, style, text, name, margin)
{
    // Key codes carry their characters: the translation stays on while the field is edited.
    UTextEdit::setStyle(style | 0x08 | kKeepCharacters);
}

bool UKeyCodeEdit::onKeyDown(const UKeyCode& key)
{
    UNativeEdit* edit = cell_.getEdit();
    if (!edit)
        return false;
    const bool plain = key.modifiers == 0;
    switch (key.code) {
    case UKeys::kTab:
        if (plain || key.modifiers == UKeyCode::kShift)
            return false;
        break;
    case UKeys::kPageUp:
    case UKeys::kPageDown:
    case UKeys::kF1:
        if (plain)
            return false;
        break;
    case UKeys::kShift:
    case UKeys::kControl:
    case UKeys::kAlt: return false;
    default: break;
    }
    setKeyCode(key);
    return true;
}

void UKeyCodeEdit::setKeyCode(const UKeyCode& key)
{
    keyCode_ = key;
    if (keyCode_.character >= 'a' && keyCode_.character <= 'z')
        keyCode_.character = static_cast<uint8_t>(keyCode_.character - 'a' + 'A');
    setText(keyCode_.toText(true).c_str());
    changed(1);
    invalidate(URect(0, 0, getWidth(), getHeight()));
}
