// UNativeEdit: the single-line edit field that a text field lays over itself while it is edited:
// caret, selection, typing, input method text, clipboard and primary selection, password masking.
#pragma once

#include <cstdint>
#include <string>

#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/urect.h"
#include "frame/values/ucolor.h"

class UDrawPort;

// Owned by the text edit cell that opened it, for as long as the field is edited; main thread.
// Positions are byte offsets into the UTF-8 text and always lie on character boundaries.
class UNativeEdit {
public:
    static constexpr int32_t kAlignCentre = 0, kAlignLeft = 1, kAlignRight = 2;

    // `rect` is the field's place in its window.
    UNativeEdit(const URect& rect, const std::string& text, int32_t alignment, bool password);
    UNativeEdit(const UNativeEdit&) = delete;
    UNativeEdit& operator=(const UNativeEdit&) = delete;
    // The text is wiped: a password must not stay in freed memory.
    ~UNativeEdit();

    int32_t id = 0;
    URect rect;
    UFont font;
    UBrush background;

    const std::string& getText() const { return text_; }
    // Replaces the text; the caret goes to the end.
    void setText(const std::string& text);
    // Selects from `start` to `end` characters (end -1: to the end); the caret is at the end.
    void setSelection(int32_t start, int32_t end);
    int32_t getSelectionStart() const { return std::min(anchor_, caret_); }
    int32_t getSelectionEnd() const { return std::max(anchor_, caret_); }
    int32_t getCaret() const { return caret_; }
    std::string getSelectedText() const;
    // Characters at most (negative: no limit); typing and pasting stop there.
    void setLimit(int32_t characters) { limit_ = characters; }
    bool isPassword() const { return password_; }

    // Typed or composed text (an input method's result) replaces the selection. False when
    // nothing fitted.
    bool insertText(const std::string& text);
    // Editing, moving and clipboard keys, then printable characters: true when the key was used.
    // `keySym` is the unshifted X11 key symbol, modifiers are the framework's bits.
    bool handleKey(uint32_t keySym, int32_t modifiers);
    // Clipboard operations; a password field never gives its text away.
    bool copy();
    bool cut();
    bool paste();
    // The middle button pastes the primary selection at the point.
    bool pastePrimary(int32_t x);
    // A press places the caret (with Shift it extends the selection); dragging extends it.
    void pressAt(int32_t x, bool extend);
    void dragTo(int32_t x);

    // Draws the field into `area` of the port: background, text (masked for a password),
    // selection and caret.
    void draw(UDrawPort& port, const URect& area, const UColor& textColor, const UColor& selectionColor);

    // The character a key gives on a US keyboard with or without Shift, as UTF-8; empty when the
    // key gives none.
    static std::string characterFor(uint32_t keySym, bool shift);

private:
    std::string shown() const;              // what is drawn: the text, or one '*' per character
    int32_t shownOffset(int32_t pos) const; // a text offset as an offset into shown()
    int32_t positionAt(int32_t x) const;    // the text offset nearest to a field x
    int32_t textLeft() const;               // x of the first character in the field
    int32_t widthOf(const std::string& text) const;
    void eraseSelection();
    void selectionChanged();
    void keepCaretVisible();

    std::string text_;
    int32_t caret_ = 0;
    int32_t anchor_ = 0;
    int32_t limit_ = -1;
    int32_t alignment_;
    bool password_;
    int32_t scroll_ = 0; // pixels the text is scrolled left to keep the caret in view
};
