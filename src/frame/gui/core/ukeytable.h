// The key table: X11 key symbols of the keyboard and the framework key codes they give, and the
// translation of a key into a framework character and key code.
#pragma once

#include <cstdint>

// Framework key codes (the middle byte of a UKeyCode) that the controller produces.
namespace UKeys {
constexpr uint8_t kBackspace = 1, kTab = 2, kReturn = 4, kPause = 5, kEscape = 6, kSpace = 7;
constexpr uint8_t kEnd = 9, kHome = 10, kLeft = 11, kUp = 12, kRight = 13, kDown = 14;
constexpr uint8_t kPageUp = 15, kPageDown = 16, kEnter = 19, kInsert = 21, kDelete = 22, kHelp = 23;
constexpr uint8_t kNumPad0 = 24, kNumPad9 = 33, kMultiply = 34, kAdd = 35, kSubtract = 37;
constexpr uint8_t kDecimal = 38, kDivide = 39, kF1 = 40, kF12 = 51, kNumLock = 52, kScrollLock = 53;
constexpr uint8_t kShift = 54, kControl = 55, kAlt = 56, kContextMenu = 58;
} // namespace UKeys

// Stateless; any thread.
class UKeyTable {
public:
    UKeyTable() = delete;

    // The character (unshifted; 0 for none) and the framework key code (0 for none) of a key.
    // False when it gives neither, and always for Caps Lock. Keypad digits and the keypad decimal
    // point give no character, so that they can be bound apart from the digits of the main block.
    // Without character translation (a native text edit has the focus) only the key code is given.
    static bool translate(uint32_t keySym, bool translateCharacter, uint8_t& character, uint8_t& code);
    // The first key symbol that gives the code; 0 for none.
    static uint32_t keySymFor(uint8_t code);
    // The framework code of a key symbol; 0 for none.
    static uint8_t codeFor(uint32_t keySym);
};
