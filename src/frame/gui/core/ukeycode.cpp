// UKeyCode: the packed form and the text form of keys (the form kept in the key commands file).
#include "frame/gui/core/ukeycode.h"

#include <cstring>
#include <string>
#include <vector>

#include "frame/base/utranslator.h"
#include "frame/gui/core/uctrler.h"

namespace {
constexpr const char* kKeyNames[UKeyCode::kLastKey] = {
    "Back", "Tab", "Clear", "Return", "Pause", "Esc", "Space", "Next", "End", "Home",
    "Left Arrow", "Up Arrow", "Right Arrow", "Down Arrow", "PgUp", "PgDown", "Select", "Print",
    "Enter", "Snapshot", "Insert", "Del", "Help", "Pad0", "Pad1", "Pad2", "Pad3", "Pad4", "Pad5",
    "Pad6", "Pad7", "Pad8", "Pad9", "Pad *", "Pad +", "Separator", "Pad -", "Pad .", "Pad /",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "NumLock",
    "Scroll", "Shift", "Control", "Alt", "Equals"};

// The order in which modifier names are written.
constexpr struct {
    uint8_t bit;
    const char* name;
} kModifierNames[] = {{UKeyCode::kCtrl, "Ctrl"}, {UKeyCode::kMeta, "Meta"}, {UKeyCode::kAlt, "Alt"},
                      {UKeyCode::kShift, "Shift"}};

// The only key name that ends in '+', so that "Ctrl+Pad +" is not read as Ctrl with '+'.
constexpr const char* kPadPlus = "Pad +";

const char* nameText(const char* name, bool translated)
{
    return translated ? UTranslator::get().translate(name) : name;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

int32_t UKeyCode::getPackedCode() const
{
    // Added without sign: modifier bits read from a file can make the sum wrap past the 32 bits.
    const uint32_t high = static_cast<uint32_t>(modifiers) << 24;
    if (code != 0)
        return static_cast<int32_t>(high + (static_cast<uint32_t>(code) << 16));
    return static_cast<int32_t>(high + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(character))));
}

UKeyCode UKeyCode::lowered() const
{
    UKeyCode copy = *this;
    copy.character = static_cast<uint8_t>(lowerAscii(static_cast<char>(character)));
    return copy;
}

void UKeyCode::fromInt(int32_t packed)
{
    const auto bits = static_cast<uint32_t>(packed);
    modifiers = static_cast<uint8_t>(bits >> 24);
    code = static_cast<uint8_t>(bits >> 16);
    character = static_cast<uint8_t>(bits);
}

bool UKeyCode::isEqual(const UKeyCode& other) const
{
    if (modifiers != other.modifiers)
        return false;
    // Two character keys both have key number 0: only their characters tell them apart.
    if (code != 0 || other.code != 0)
        return code == other.code;
    return lowered().character == other.lowered().character;
}

const char* UKeyCode::getTranslatedKeyName(int32_t keyNumber)
{
    // Filled once: function keys keep their names, the others are looked up as "<name>[Key]",
    // then as the plain name.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> table;
        for (int32_t number = 1; number <= kLastKey; ++number) {
            const char* name = kKeyNames[number - 1];
            if (number >= 40 && number <= 51) {
                table.emplace_back(name);
                continue;
            }
            const std::string key = std::string(name) + "[Key]";
            const char* translated = UTranslator::get().translate(key.c_str());
            table.emplace_back(translated != key.c_str() ? translated : UTranslator::get().translate(name));
        }
        return table;
    }();
    if (keyNumber < 1 || keyNumber > kLastKey)
        return nullptr;
    return names[static_cast<size_t>(keyNumber - 1)].c_str();
}

const char* UKeyCode::getKeyName(int32_t keyNumber)
{
    if (keyNumber < 1 || keyNumber > kLastKey)
        return nullptr;
    return kKeyNames[keyNumber - 1];
}

std::string UKeyCode::toText(bool translated, bool modifiersOnly) const
{
    std::string text;
    if (modifiersOnly) {
        for (const auto& modifier : kModifierNames)
            if (modifiers & modifier.bit) {
                if (!text.empty())
                    text += '+';
                text += nameText(modifier.name, translated);
            }
        return text;
    }
    std::string key;
    if (const char* name = getKeyName(code))
        key = translated ? getTranslatedKeyName(code) : name;
    else if (code == 0 && character > 0 && character < 128)
        key = upperAscii(static_cast<char>(character));
    else
        return text; // no printable key: the modifiers are dropped as well
    for (const auto& modifier : kModifierNames)
        if (modifiers & modifier.bit) {
            text += nameText(modifier.name, translated);
            text += '+';
        }
    return text + key;
}

UKeyCode UKeyCode::fromText(const char* text) { return fromText(text, false); }

UKeyCode UKeyCode::fromText(const char* text, bool translated)
{
    UKeyCode key;
    if (!text || !*text)
        return key;
    const size_t length = std::strlen(text);
    const char* lastPlus = std::strrchr(text, '+');
    uint8_t modifiers = 0;
    if (translated) {
        for (const auto& modifier : kModifierNames)
            if (std::strstr(text, nameText(modifier.name, true)))
                modifiers |= modifier.bit;
    } else {
        modifiers = static_cast<uint8_t>(UController::parseModifierText(text));
    }
    std::string part;
    if (!lastPlus || modifiers == 0) {
        part = text; // the whole text is the key, and it carries no modifiers
    } else {
        key.modifiers = modifiers;
        const size_t padLength = std::strlen(kPadPlus);
        if (text[length - 1] != '+')
            part = lastPlus + 1;
        else if (length > padLength && std::strcmp(text + length - padLength, kPadPlus) == 0 &&
                 text[length - padLength - 1] == '+')
            part = kPadPlus;
        else
            part = "+";
    }
    for (int32_t number = 1; number <= kLastKey; ++number)
        if (part == (translated ? getTranslatedKeyName(number) : kKeyNames[number - 1])) {
            key.code = static_cast<uint8_t>(number);
            return key;
        }
    if (!part.empty())
        key.character = static_cast<uint8_t>(lowerAscii(part[0]));
    return key;
}
