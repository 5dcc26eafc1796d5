// UKeyCode: a key event as the framework sees it: the character, the framework key code and the
// modifier keys held; its packed form for comparison and its text form for settings files.
#pragma once

#include <cstdint>
#include <string>

// A plain value, copied freely; any thread (the translated text form reads the translation table,
// which lives on the main thread).
struct UKeyCode {
    // Framework key codes used by the view tree and the focus keys.
    static constexpr uint8_t kTab = 2;
    static constexpr uint8_t kLeft = 11;
    static constexpr uint8_t kRight = 13;
    static constexpr uint8_t kPageUp = 15;
    static constexpr uint8_t kPageDown = 16;
    // Named keys are numbered 1 to kLastKey.
    static constexpr uint8_t kLastKey = 57;
    // Modifier bits.
    static constexpr uint8_t kShift = 1;
    static constexpr uint8_t kAlt = 2;
    static constexpr uint8_t kCtrl = 4;
    static constexpr uint8_t kMeta = 8;

    uint8_t character = 0; // taken as a signed byte where it is packed
    uint8_t code = 0;      // 0, or the number of a named key
    uint8_t modifiers = 0;

    void set(uint8_t newCharacter, uint8_t newCode, uint8_t newModifiers)
    {
        character = newCharacter;
        code = newCode;
        modifiers = newModifiers;
    }
    bool isEmpty() const { return character == 0 && code == 0 && modifiers == 0; }
    // Neither a character nor a named key: modifiers alone are no key.
    bool hasNoKey() const { return character == 0 && code == 0; }

    // The modifiers in bits 24 and up, then the key number in bits 16 to 23 or, without one, the
    // character widened as a signed value.
    int32_t getPackedCode() const;
    // The same key with an upper-case character made lower case: the form keys are bound in.
    UKeyCode lowered() const;
    int32_t toInt() const { return getPackedCode(); }
    // Modifiers from bits 24 to 31, key number from 16 to 23, character from 0 to 7.
    void fromInt(int32_t packed);
    // Equal modifiers and, where either has a key number, equal key numbers; otherwise characters
    // equal ignoring case.
    bool isEqual(const UKeyCode& other) const;
    bool operator!=(const UKeyCode& other) const { return !isEqual(other); }

    // "Ctrl+Meta+Alt+Shift+" for the modifiers held, then the key's name or its upper-cased
    // character ("Ctrl+Shift+Z", "Alt+Pad1", "Del"). A plain key whose character is 0 or not ASCII
    // gives the empty text. With modifiersOnly the modifier names alone, joined by '+'. Translated
    // names come from the active language table.
    std::string toText(bool translated = false, bool modifiersOnly = false) const;
    // The reverse of the untranslated text form; a text it cannot read gives a key without
    // character and key number.
    static UKeyCode fromText(const char* text);
    // With `translated`, the modifiers are those whose translated names occur in the text, and the
    // key is compared with the translated key names.
    static UKeyCode fromText(const char* text, bool translated);
    // The display name of a key number ("Esc" through "Esc[Key]" in the language table), or null.
    static const char* getTranslatedKeyName(int32_t keyNumber);
    // The untranslated name of a key number, or null outside 1 to 57.
    static const char* getKeyName(int32_t keyNumber);
};
