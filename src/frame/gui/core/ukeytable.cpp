// The table of keys, searched from the start, and key translation.
#include "frame/gui/core/ukeytable.h"

namespace {

// X11 key symbols used below.
enum : uint32_t {
    kSymSpace = 0x20,
    kSymBackSpace = 0xff08, kSymTab = 0xff09, kSymReturn = 0xff0d, kSymPause = 0xff13,
    kSymScrollLock = 0xff14, kSymEscape = 0xff1b, kSymHome = 0xff50, kSymLeft = 0xff51,
    kSymUp = 0xff52, kSymRight = 0xff53, kSymDown = 0xff54, kSymPrior = 0xff55, kSymNext = 0xff56,
    kSymEnd = 0xff57, kSymInsert = 0xff63, kSymMenu = 0xff67, kSymHelp = 0xff6a, kSymNumLock = 0xff7f,
    kSymKpEnter = 0xff8d, kSymKpHome = 0xff95, kSymKpLeft = 0xff96, kSymKpUp = 0xff97,
    kSymKpRight = 0xff98, kSymKpDown = 0xff99, kSymKpPrior = 0xff9a, kSymKpNext = 0xff9b,
    kSymKpEnd = 0xff9c, kSymKpBegin = 0xff9d, kSymKpInsert = 0xff9e, kSymKpDelete = 0xff9f,
    kSymKpMultiply = 0xffaa, kSymKpAdd = 0xffab, kSymKpSubtract = 0xffad, kSymKpDecimal = 0xffae,
    kSymKpDivide = 0xffaf, kSymKp0 = 0xffb0, kSymF1 = 0xffbe, kSymShiftL = 0xffe1,
    kSymShiftR = 0xffe2, kSymControlL = 0xffe3, kSymControlR = 0xffe4, kSymCapsLock = 0xffe5,
    kSymShiftLock = 0xffe6, kSymMetaL = 0xffe7, kSymMetaR = 0xffe8, kSymAltL = 0xffe9,
    kSymAltR = 0xffea, kSymSuperL = 0xffeb, kSymSuperR = 0xffec, kSymDelete = 0xffff,
};

struct Entry {
    uint8_t code;
    uint32_t keySym;
};

// X11 tells the keypad keys from the others by their symbols, so one table does what needed two.
// Keypad keys with Num Lock off come as their navigation symbols (KP_Home ...).
constexpr Entry kTable[] = {
    {1, kSymBackSpace}, {2, kSymTab}, {4, kSymReturn}, {5, kSymPause}, {6, kSymEscape}, {7, kSymSpace},
    {9, kSymEnd}, {10, kSymHome}, {11, kSymLeft}, {12, kSymUp}, {13, kSymRight}, {14, kSymDown},
    {15, kSymPrior}, {16, kSymNext}, {19, kSymKpEnter}, {21, kSymInsert}, {22, kSymDelete}, {23, kSymHelp},
    {24, kSymKp0}, {25, kSymKp0 + 1}, {26, kSymKp0 + 2}, {27, kSymKp0 + 3}, {28, kSymKp0 + 4},
    {29, kSymKp0 + 5}, {30, kSymKp0 + 6}, {31, kSymKp0 + 7}, {32, kSymKp0 + 8}, {33, kSymKp0 + 9},
    {24, kSymKpInsert}, {25, kSymKpEnd}, {26, kSymKpDown}, {27, kSymKpNext}, {28, kSymKpLeft},
    {29, kSymKpBegin}, {30, kSymKpRight}, {31, kSymKpHome}, {32, kSymKpUp}, {33, kSymKpPrior},
    {34, kSymKpMultiply}, {35, kSymKpAdd}, {37, kSymKpSubtract}, {38, kSymKpDecimal}, {38, kSymKpDelete},
    {39, kSymKpDivide},
    {40, kSymF1}, {41, kSymF1 + 1}, {42, kSymF1 + 2}, {43, kSymF1 + 3}, {44, kSymF1 + 4}, {45, kSymF1 + 5},
    {46, kSymF1 + 6}, {47, kSymF1 + 7}, {48, kSymF1 + 8}, {49, kSymF1 + 9}, {50, kSymF1 + 10},
    {51, kSymF1 + 11},
    {52, kSymNumLock}, {53, kSymScrollLock}, {54, kSymShiftL}, {54, kSymShiftR}, {55, kSymControlL},
    {55, kSymControlR}, {56, kSymAltL}, {56, kSymAltR}, {58, kSymMenu},
    {0, 0},
};

// Keys that never give a character: the modifiers and the lock keys.
bool isModifierOrLock(uint32_t keySym)
{
    switch (keySym) {
    case kSymShiftL: case kSymShiftR: case kSymControlL: case kSymControlR: case kSymMetaL:
    case kSymMetaR: case kSymAltL: case kSymAltR: case kSymSuperL: case kSymSuperR: case kSymMenu:
    case kSymNumLock: case kSymScrollLock: case kSymShiftLock:
        return true;
    default:
        return false;
    }
}

// The one character a key types with no modifier held, as the keyboard's unshifted symbol gives it.
uint8_t characterOf(uint32_t keySym)
{
    if (keySym >= 0x20 && keySym <= 0x7e)
        return static_cast<uint8_t>(keySym);
    switch (keySym) {
    case kSymBackSpace: return 8;
    case kSymTab: return 9;
    case kSymReturn: case kSymKpEnter: return 13;
    case kSymEscape: return 27;
    case kSymKpMultiply: return '*';
    case kSymKpAdd: return '+';
    case kSymKpSubtract: return '-';
    case kSymKpDivide: return '/';
    default: return 0;
    }
}

} // namespace

uint8_t UKeyTable::codeFor(uint32_t keySym)
{
    for (const Entry* entry = kTable; entry->code != 0; ++entry)
        if (entry->keySym == keySym)
            return entry->code;
    return 0;
}

uint32_t UKeyTable::keySymFor(uint8_t code)
{
    for (const Entry* entry = kTable; entry->code != 0; ++entry)
        if (entry->code == code)
            return entry->keySym;
    return 0;
}

bool UKeyTable::translate(uint32_t keySym, bool translateCharacter, uint8_t& character, uint8_t& code)
{
    character = 0;
    code = 0;
    if (keySym == kSymCapsLock)
        return false;
    code = codeFor(keySym);
    if (translateCharacter && !isModifierOrLock(keySym))
        character = characterOf(keySym);
    if ((code >= UKeys::kNumPad0 && code <= UKeys::kNumPad9) || code == UKeys::kDecimal)
        character = 0;
    return character != 0 || code != 0;
}
