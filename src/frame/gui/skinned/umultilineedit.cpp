// The multi-line text field: editing by keys and drawing its lines.
#include "frame/gui/skinned/umultilineedit.h"

#include <algorithm>

#include "frame/gui/controls/unativeedit.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ukeycode.h"

namespace {
constexpr uint8_t kBack = 1, kReturn = 4, kEnd = 9, kHome = 10, kLeft = 11, kUp = 12, kRight = 13, kDown = 14,
                  kEnter = 19, kDelete = 22;

bool multiLineEditIsContinuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }
} // namespace

int32_t UMultiLineEdit::characterStart(int32_t position) const
{
    position = std::clamp(position, 0, static_cast<int32_t>(text_.size()));
    while (position > 0 && position < static_cast<int32_t>(text_.size()) && multiLineEditIsContinuation(text_[position]))
        --position;
    return position;
}

int32_t UMultiLineEdit::previousCharacter(int32_t position) const
{
    if (position <= 0)
        return 0;
    --position;
    while (position > 0 && multiLineEditIsContinuation(text_[position]))
        --position;
    return position;
}

int32_t UMultiLineEdit::nextCharacter(int32_t position) const
{
    const auto size = static_cast<int32_t>(text_.size());
    if (position >= size)
        return size;
    ++position;
    while (position < size && multiLineEditIsContinuation(text_[position]))
        ++position;
    return position;
}

int32_t UMultiLineEdit::lineStart(int32_t position) const
{
    const size_t found = position > 0 ? text_.rfind('\n', static_cast<size_t>(position - 1)) : std::string::npos;
    return found == std::string::npos ? 0 : static_cast<int32_t>(found) + 1;
}

int32_t UMultiLineEdit::lineEnd(int32_t position) const
{
    const size_t found = text_.find('\n', static_cast<size_t>(position));
    return found == std::string::npos ? static_cast<int32_t>(text_.size()) : static_cast<int32_t>(found);
}

void UMultiLineEdit::setText(const std::string& text)
{
    text_ = text;
    caret_ = anchor_ = 0;
}

void UMultiLineEdit::setCaret(int32_t position) { caret_ = anchor_ = characterStart(position); }

void UMultiLineEdit::setSelection(int32_t start, int32_t end)
{
    anchor_ = characterStart(start);
    caret_ = characterStart(end < 0 ? static_cast<int32_t>(text_.size()) : end);
}

void UMultiLineEdit::moveTo(int32_t position, bool extend)
{
    caret_ = position;
    if (!extend)
        anchor_ = position;
}

void UMultiLineEdit::eraseSelection()
{
    const int32_t start = getSelectionStart(), end = getSelectionEnd();
    text_.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    caret_ = anchor_ = start;
}

void UMultiLineEdit::insertText(const std::string& text)
{
    eraseSelection();
    text_.insert(static_cast<size_t>(caret_), text);
    caret_ = anchor_ = caret_ + static_cast<int32_t>(text.size());
}

bool UMultiLineEdit::handleKey(const UKeyCode& key)
{
    const bool extend = (key.modifiers & UKeyCode::kShift) != 0;
    switch (key.code) {
    case kReturn:
    case kEnter:
        insertText("\n");
        return true;
    case kBack:
        if (caret_ == anchor_)
            anchor_ = previousCharacter(caret_);
        eraseSelection();
        return true;
    case kDelete:
        if (caret_ == anchor_)
            anchor_ = nextCharacter(caret_);
        eraseSelection();
        return true;
    case kLeft:
        moveTo(previousCharacter(caret_), extend);
        return true;
    case kRight:
        moveTo(nextCharacter(caret_), extend);
        return true;
    case kHome:
        moveTo(lineStart(caret_), extend);
        return true;
    case kEnd:
        moveTo(lineEnd(caret_), extend);
        return true;
    case kUp:
    case kDown: {
        const int32_t start = lineStart(caret_), column = caret_ - start;
        int32_t target;
        if (key.code == kUp) {
            if (start == 0)
                return true;
            const int32_t above = lineStart(start - 1);
            target = std::min(above + column, start - 1);
        } else {
            const int32_t end = lineEnd(caret_);
            if (end >= static_cast<int32_t>(text_.size()))
                return true;
            target = std::min(end + 1 + column, lineEnd(end + 1));
        }
        moveTo(characterStart(target), extend);
        return true;
    }
    default:
        break;
    }
    if (key.character >= 0x20 && !(key.modifiers & (UKeyCode::kCtrl | UKeyCode::kAlt))) {
        // The key's character is the unshifted one: Shift makes it the capital (or the shifted sign).
        const std::string typed = UNativeEdit::characterFor(key.character, extend);
        if (typed.empty())
            return false;
        insertText(typed);
        return true;
    }
    return false;
}

void UMultiLineEdit::draw(UDrawPort& port, const URect& area, bool focused)
{
    port.setBrush(UBrush(UColor(0xFFFF, 0xFFFF, 0xFFFF)));
    port.fillRect(area);
    port.setFont(font);
    UFontInfo info;
    port.getFontInfo(info);
    const int32_t lineHeight = std::max(1, info.height);
    int32_t y = area.top + 2;
    int32_t start = 0;
    const auto size = static_cast<int32_t>(text_.size());
    while (y < area.bottom) {
        const int32_t end = lineEnd(start);
        const std::string line = text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        const int32_t selStart = std::clamp(getSelectionStart(), start, end);
        const int32_t selEnd = std::clamp(getSelectionEnd(), start, end);
        if (selEnd > selStart) {
            const int32_t x0 = port.getTextWidth(line.substr(0, static_cast<size_t>(selStart - start)).c_str());
            const int32_t x1 = port.getTextWidth(line.substr(0, static_cast<size_t>(selEnd - start)).c_str());
            port.setBrush(UBrush(UColor(0xB400, 0xC800, 0xF000)));
            port.fillRect(URect(area.left + 3 + x0, y, area.left + 3 + x1, y + lineHeight));
        }
        port.drawText(line.c_str(), UPoint(area.left + 3, y + info.ascent));
        if (focused && caret_ >= start && caret_ <= end) {
            const int32_t x = port.getTextWidth(line.substr(0, static_cast<size_t>(caret_ - start)).c_str());
            port.setPen(UPen(UColor(0, 0, 0)));
            port.moveTo(UPoint(area.left + 3 + x, y));
            port.lineTo(UPoint(area.left + 3 + x, y + lineHeight));
        }
        y += lineHeight;
        if (end >= size)
            break;
        start = end + 1;
    }
}
