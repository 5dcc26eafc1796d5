// Tests of the packed and text forms of keys.
#include <gtest/gtest.h>

#include "frame/gui/core/ukeycode.h"

namespace {
constexpr uint8_t kCtrl = UKeyCode::kCtrl;
constexpr uint8_t kAlt = UKeyCode::kAlt;
constexpr uint8_t kShift = UKeyCode::kShift;
constexpr uint8_t kMeta = UKeyCode::kMeta;
constexpr uint8_t kDel = 22;
constexpr uint8_t kSpace = 7;
constexpr uint8_t kPad1 = 25;
constexpr uint8_t kPadPlus = 35;
constexpr uint8_t kF12 = 51;
constexpr uint8_t kControlKey = 55;
} // namespace

TEST(UKeyCodeText, KeysReadBackFromTheirText)
{
    struct Case {
        UKeyCode key;
        const char* text;
    };
    const Case cases[] = {
        {{'s', 0, kCtrl}, "Ctrl+S"},
        {{'s', 0, kCtrl | kAlt}, "Ctrl+Alt+S"},
        {{'z', 0, kCtrl | kShift}, "Ctrl+Shift+Z"},
        {{0, kDel, 0}, "Del"},
        {{0, kSpace, kAlt}, "Alt+Space"},
        {{0, kPad1, kAlt}, "Alt+Pad1"},
        {{'x', 0, kCtrl | kMeta | kAlt | kShift}, "Ctrl+Meta+Alt+Shift+X"},
        {{'+', 0, kCtrl}, "Ctrl++"},
        {{0, kPadPlus, kCtrl}, "Ctrl+Pad +"},
        {{0, kPadPlus, 0}, "Pad +"},
        {{0, kF12, 0}, "F12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.key.toText(), c.text);
        const UKeyCode back = UKeyCode::fromText(c.text);
        EXPECT_EQ(back.getPackedCode(), c.key.lowered().getPackedCode());
    }
}

TEST(UKeyCodeText, UnprintableKeysAndOtherSpellings)
{
    EXPECT_EQ((UKeyCode{0, 0, kCtrl}).toText(), "");
    EXPECT_EQ((UKeyCode{0xE9, 0, kCtrl}).toText(), "");
    EXPECT_EQ((UKeyCode{'a', 0, kCtrl | kShift}).toText(false, true), "Ctrl+Shift");

    const UKeyCode option = UKeyCode::fromText("Option+Command+x");
    EXPECT_EQ(option.modifiers, kAlt | kCtrl);
    EXPECT_EQ(option.character, 'x');
    // Without a '+' the whole text is the key, even when it names a modifier.
    const UKeyCode control = UKeyCode::fromText("Control");
    EXPECT_EQ(control.code, kControlKey);
    EXPECT_EQ(control.modifiers, 0);
    EXPECT_TRUE(UKeyCode::fromText("").isEmpty());
    EXPECT_TRUE(UKeyCode::fromText(nullptr).isEmpty());
}

TEST(UKeyCodePacking, ModifiersKeyNumbersAndSignedCharacters)
{
    EXPECT_EQ((UKeyCode{'s', 0, kCtrl}).getPackedCode(), 0x04000073);
    EXPECT_EQ((UKeyCode{'s', kDel, 0}).getPackedCode(), kDel << 16);
    EXPECT_EQ((UKeyCode{0xE9, 0, 0}).getPackedCode(), -23);
    // Any modifier byte an old key-commands file holds packs without overflow, wrapping in 32 bits.
    EXPECT_EQ((UKeyCode{0xFF, 0, 0x80}).getPackedCode(), 0x7FFFFFFF);
    EXPECT_EQ((UKeyCode{0, 0xFF, 0xFF}).getPackedCode(), int32_t(0xFFFF0000u));
    EXPECT_TRUE((UKeyCode{'S', 0, kCtrl}).isEqual(UKeyCode{'s', 0, kCtrl}));
    EXPECT_FALSE((UKeyCode{'s', 0, kCtrl}).isEqual(UKeyCode{'s', 0, kAlt}));
}
