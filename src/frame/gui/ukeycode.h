// UKeyCode: a key event as the framework sees it: the character, the framework key code and the
// modifier keys held.
#pragma once

#include <cstdint>

// A plain value, copied freely; any thread.
struct UKeyCode {
    // Framework key codes used by the view tree and the focus keys.
    static constexpr uint8_t kTab = 2;
    static constexpr uint8_t kLeft = 11;
    static constexpr uint8_t kRight = 13;
    static constexpr uint8_t kPageUp = 15;
    static constexpr uint8_t kPageDown = 16;
    // Modifier bits.
    static constexpr uint8_t kShift = 1;
    static constexpr uint8_t kAlt = 2;
    static constexpr uint8_t kCtrl = 4;

    uint8_t character = 0;
    uint8_t code = 0;
    uint8_t modifiers = 0;
};
