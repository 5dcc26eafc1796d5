// The edit field on its own: typing over the selection, moving and selecting, UTF-8 characters kept
// whole, the length limit, the clipboard and primary selection, and password masking.
#include <string>

#include <gtest/gtest.h>

#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/unativeedit.h"
#include "frame/gui/core/ukeycode.h"

namespace {

constexpr uint32_t kLeft = 0xFF51, kHome = 0xFF50, kEnd = 0xFF57, kBackspace = 0xFF08, kDelete = 0xFFFF;
constexpr int32_t kShift = UKeyCode::kShift, kCtrl = UKeyCode::kCtrl;

UNativeEdit field(const std::string& text, bool password = false)
{
    return UNativeEdit(URect(0, 0, 200, 16), text, UNativeEdit::kAlignLeft, password);
}

void type(UNativeEdit& edit, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        const bool upper = *k >= 'A' && *k <= 'Z';
        edit.handleKey(static_cast<uint32_t>(upper ? *k - 'A' + 'a' : *k), upper ? kShift : 0);
    }
}

TEST(EditField, KeysEditAroundTheCaretAndTheSelection)
{
    struct Case {
        const char* name;
        const char* start;
        void (*keys)(UNativeEdit&);
        const char* text;
        int32_t caret;
    };
    const Case cases[] = {
        {"typing replaces the whole selection", "old", [](UNativeEdit& e) { e.setSelection(0, -1); type(e, "New1"); },
         "New1", 4},
        {"backspace removes the character before the caret", "abc", [](UNativeEdit& e) { e.handleKey(kBackspace, 0); },
         "ab", 2},
        {"delete at home removes the first", "abc",
         [](UNativeEdit& e) {
             e.handleKey(kHome, 0);
             e.handleKey(kDelete, 0);
         },
         "bc", 0},
        {"shift+left selects, typing replaces", "abcd",
         [](UNativeEdit& e) {
             e.handleKey(kLeft, kShift);
             e.handleKey(kLeft, kShift);
             type(e, "X");
         },
         "abX", 3},
        {"shifted punctuation", "", [](UNativeEdit& e) { e.handleKey('1', kShift); e.handleKey('/', kShift); }, "!?", 2},
        {"a character of two bytes goes whole", "aä",
         [](UNativeEdit& e) { e.handleKey(kBackspace, 0); }, "a", 1},
        {"left steps over a whole character", "äb",
         [](UNativeEdit& e) {
             e.handleKey(kLeft, 0);
             e.handleKey(kLeft, 0);
             e.handleKey(kDelete, 0);
         },
         "b", 0},
        {"latin-1 key symbols type their character", "", [](UNativeEdit& e) { e.handleKey(0xE9, 0); }, "é", 2},
        {"control keys type nothing", "x", [](UNativeEdit& e) { e.handleKey('q', kCtrl); }, "x", 1},
    };
    for (const Case& c : cases) {
        UNativeEdit edit = field(c.start);
        c.keys(edit);
        EXPECT_EQ(edit.getText(), c.text) << c.name;
        EXPECT_EQ(edit.getCaret(), c.caret) << c.name;
    }
}

TEST(EditField, TheLimitStopsTypingAndCutsWhatIsPasted)
{
    UNativeEdit edit = field("");
    edit.setLimit(4);
    type(edit, "abcde");
    EXPECT_EQ(edit.getText(), "abcd");
    UClipboard::putText("123456");
    edit.setSelection(0, -1);
    edit.handleKey('v', kCtrl);
    EXPECT_EQ(edit.getText(), "1234") << "pasting over the selection keeps the first four";
    UClipboard::putText("ääää\nää");
    edit.setText("");
    edit.paste();
    EXPECT_EQ(edit.getText(), "ääää") << "characters are counted, not bytes; line breaks are dropped";
}

TEST(EditField, CopyCutPasteAndThePrimarySelection)
{
    UNativeEdit edit = field("hello world");
    edit.setSelection(6, -1);
    std::string primary;
    ASSERT_TRUE(UClipboard::getPrimaryText(primary));
    EXPECT_EQ(primary, "world") << "a selection becomes the primary selection";
    EXPECT_TRUE(edit.handleKey('x', kCtrl));
    EXPECT_EQ(edit.getText(), "hello ");
    std::string clip;
    ASSERT_TRUE(UClipboard::getText(clip));
    EXPECT_EQ(clip, "world");
    edit.handleKey(kHome, 0);
    edit.handleKey('v', kCtrl);
    EXPECT_EQ(edit.getText(), "worldhello ");
}

TEST(EditField, APasswordNeverLeavesTheField)
{
    UClipboard::putText("before");
    UClipboard::setPrimaryText("primary before");
    UNativeEdit edit = field("secret", true);
    edit.setSelection(0, -1);
    EXPECT_FALSE(edit.copy());
    EXPECT_FALSE(edit.cut());
    edit.handleKey('c', kCtrl);
    edit.handleKey(kDelete, kShift);
    EXPECT_EQ(edit.getText(), "secret") << "cut does nothing";
    std::string clip, primary;
    UClipboard::getText(clip);
    UClipboard::getPrimaryText(primary);
    EXPECT_EQ(clip, "before");
    EXPECT_EQ(primary, "primary before");
}

TEST(EditField, ThePointerPlacesTheCaretAndDraggingSelects)
{
    UNativeEdit edit = field("abcdef");
    edit.pressAt(0, false);
    EXPECT_EQ(edit.getCaret(), 0);
    edit.dragTo(1000);
    EXPECT_EQ(edit.getSelectedText(), "abcdef");
    edit.handleKey(kEnd, 0);
    EXPECT_EQ(edit.getSelectedText(), "");
}

} // namespace
