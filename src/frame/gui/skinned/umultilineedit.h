// UMultiLineEdit: the multi-line text field that stands in for the system's edit control inside a
// view: text, caret and selection, typing and moving keys, and drawing the lines.
#pragma once

#include <cstdint>
#include <string>

#include "frame/gui/core/ufont.h"
#include "frame/gui/core/urect.h"

class UDrawPort;
struct UKeyCode;

// Owned by the view that hosts it, while that view is attached to a window. Main thread. Positions
// are byte offsets into the UTF-8 text and always lie on character boundaries.
class UMultiLineEdit {
public:
    UMultiLineEdit() = default;

    const std::string& getText() const { return text_; }
    // Replaces the text; the caret goes to its start.
    void setText(const std::string& text);
    // An empty selection at the position (clamped to the text, moved back to a character start).
    void setCaret(int32_t position);
    int32_t getCaret() const { return caret_; }
    int32_t getSelectionStart() const { return std::min(anchor_, caret_); }
    int32_t getSelectionEnd() const { return std::max(anchor_, caret_); }
    void setSelection(int32_t start, int32_t end);

    // Replaces the selection with the text.
    void insertText(const std::string& text);
    // Typing, Return, Back, Del, the arrows, Home and End: true when the key was used.
    bool handleKey(const UKeyCode& key);

    // Lines, caret and selection inside `area` of the port.
    void draw(UDrawPort& port, const URect& area, bool focused);

    UFont font{1, 12, 0, 0, 1.0f};

private:
    int32_t lineStart(int32_t position) const;
    int32_t lineEnd(int32_t position) const;
    int32_t previousCharacter(int32_t position) const;
    int32_t nextCharacter(int32_t position) const;
    int32_t characterStart(int32_t position) const;
    void moveTo(int32_t position, bool extend);
    void eraseSelection();

    std::string text_;
    int32_t caret_ = 0;
    int32_t anchor_ = 0;
};
