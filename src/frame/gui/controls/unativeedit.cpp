// The edit field lent to a text field while it is edited.
#include "frame/gui/controls/unativeedit.h"

#include <algorithm>
#include <cstring>

#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uoffscreen.h"
#include "platform/text/utf8.h"

namespace {
constexpr int32_t kCaretWidth = 1;

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int32_t nextPos(const std::string& text, int32_t pos)
{
    const int32_t size = static_cast<int32_t>(text.size());
    if (pos >= size)
        return size;
    ++pos;
    while (pos < size && isContinuation(text[pos]))
        ++pos;
    return pos;
}

int32_t prevPos(const std::string& text, int32_t pos)
{
    if (pos <= 0)
        return 0;
    --pos;
    while (pos > 0 && isContinuation(text[pos]))
        --pos;
    return pos;
}

int32_t countChars(const std::string& text, int32_t end)
{
    int32_t n = 0;
    for (int32_t i = 0; i < end; i = nextPos(text, i))
        ++n;
    return n;
}

int32_t offsetOfChar(const std::string& text, int32_t index)
{
    int32_t pos = 0;
    for (int32_t i = 0; i < index && pos < static_cast<int32_t>(text.size()); ++i)
        pos = nextPos(text, pos);
    return pos;
}

// The shifted characters of the US keyboard's number row and punctuation keys.
char shiftedAscii(char c)
{
    static const char plain[] = "1234567890-=[]\\;',./`";
    static const char shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    if (const char* at = std::strchr(plain, c); at && c)
        return shifted[at - plain];
    return c;
}

void wipe(std::string& text) { std::fill(text.begin(), text.end(), '\0'); }
} // namespace

UNativeEdit::UNativeEdit(const URect& place, const std::string& text, int32_t alignment, bool password)
    : rect(place), text_(text), alignment_(alignment), password_(password)
{
    caret_ = anchor_ = static_cast<int32_t>(text_.size());
}

UNativeEdit::~UNativeEdit() { wipe(text_); }

void UNativeEdit::setText(const std::string& text)
{
    wipe(text_);
    text_ = text;
    caret_ = anchor_ = static_cast<int32_t>(text_.size());
    keepCaretVisible();
}

void UNativeEdit::setSelection(int32_t start, int32_t end)
{
    const int32_t size = static_cast<int32_t>(text_.size());
    anchor_ = std::clamp(offsetOfChar(text_, std::max(0, start)), 0, size);
    caret_ = end < 0 ? size : std::clamp(offsetOfChar(text_, end), anchor_, size);
    selectionChanged();
    keepCaretVisible();
}

std::string UNativeEdit::getSelectedText() const
{
    return text_.substr(getSelectionStart(), getSelectionEnd() - getSelectionStart());
}

void UNativeEdit::eraseSelection()
{
    const int32_t start = getSelectionStart();
    text_.erase(start, getSelectionEnd() - start);
    caret_ = anchor_ = start;
}

bool UNativeEdit::insertText(const std::string& typed)
{
    // Line breaks and other control characters have no place in a one-line field.
    std::string clean;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            clean += c;
    if (limit_ >= 0) {
        const int32_t kept = countChars(text_, static_cast<int32_t>(text_.size())) -
                             countChars(text_, getSelectionEnd()) + countChars(text_, getSelectionStart());
        const int32_t room = std::max(0, limit_ - kept);
        clean.resize(offsetOfChar(clean, room));
    }
    if (clean.empty())
        return false;
    eraseSelection();
    text_.insert(caret_, clean);
    caret_ = anchor_ = caret_ + static_cast<int32_t>(clean.size());
    keepCaretVisible();
    return true;
}

bool UNativeEdit::copy()
{
    if (password_ || caret_ == anchor_)
        return false;
    UClipboard::putText(getSelectedText());
    return true;
}

bool UNativeEdit::cut()
{
    if (!copy())
        return false;
    eraseSelection();
    keepCaretVisible();
    return true;
}

bool UNativeEdit::paste()
{
    std::string text;
    if (!UClipboard::getText(text))
        return false;
    const bool done = insertText(text);
    wipe(text);
    return done;
}

bool UNativeEdit::pastePrimary(int32_t x)
{
    std::string text;
    if (!UClipboard::getPrimaryText(text))
        return false;
    caret_ = anchor_ = positionAt(x);
    return insertText(text);
}

void UNativeEdit::selectionChanged()
{
    // The selected text becomes the primary selection, as other programs expect; never a password.
    if (!password_ && caret_ != anchor_)
        UClipboard::setPrimaryText(getSelectedText());
}

bool UNativeEdit::handleKey(uint32_t keySym, int32_t modifiers)
{
    const bool shift = (modifiers & UKeyCode::kShift) != 0;
    const bool ctrl = (modifiers & UKeyCode::kCtrl) != 0;
    const int32_t size = static_cast<int32_t>(text_.size());
    auto moveTo = [&](int32_t pos) {
        caret_ = pos;
        if (!shift)
            anchor_ = pos;
        else
            selectionChanged();
        keepCaretVisible();
        return true;
    };
    switch (keySym) {
    case 0xFF51: // Left
        if (!shift && caret_ != anchor_)
            return moveTo(getSelectionStart());
        return moveTo(prevPos(text_, caret_));
    case 0xFF53: // Right
        if (!shift && caret_ != anchor_)
            return moveTo(getSelectionEnd());
        return moveTo(nextPos(text_, caret_));
    case 0xFF50: return moveTo(0);    // Home
    case 0xFF57: return moveTo(size); // End
    case 0xFF08:                      // Backspace
        if (caret_ == anchor_)
            anchor_ = prevPos(text_, caret_);
        eraseSelection();
        keepCaretVisible();
        return true;
    case 0xFFFF: // Delete; Shift+Delete cuts
        if (shift)
            return cut();
        if (caret_ == anchor_)
            caret_ = nextPos(text_, caret_);
        eraseSelection();
        keepCaretVisible();
        return true;
    case 0xFF63: // Insert: Ctrl copies, Shift pastes
        return ctrl ? copy() : shift ? paste() : false;
    default: break;
    }
    if (ctrl && !(modifiers & UKeyCode::kAlt)) {
        switch (keySym) {
        case 'a':
            anchor_ = 0;
            caret_ = size;
            selectionChanged();
            keepCaretVisible();
            return true;
        case 'c': copy(); return true;
        case 'x': cut(); return true;
        case 'v': paste(); return true;
        default: return false;
        }
    }
    if (modifiers & (UKeyCode::kAlt | UKeyCode::kMeta))
        return false;
    const std::string typed = characterFor(keySym, shift);
    if (typed.empty())
        return false;
    insertText(typed);
    return true;
}

std::string UNativeEdit::characterFor(uint32_t keySym, bool shift)
{
    std::string out;
    if (keySym >= 0xFFB0 && keySym <= 0xFFB9) // keypad digits
        keySym = '0' + (keySym - 0xFFB0);
    else if (keySym == 0xFFAE)
        keySym = '.';
    else if (keySym >= 0xFFAA && keySym <= 0xFFAF)
        keySym = "*+,-./"[keySym - 0xFFAA];
    if (keySym >= 0x20 && keySym <= 0x7E)
        out += shift ? shiftedAscii(static_cast<char>(keySym)) : static_cast<char>(keySym);
    else if (keySym >= 0xA0 && keySym <= 0xFF)
        fAppendUtf8(out, keySym); // Latin-1 key symbols are their code points
    else if (keySym >= 0x1000100 && keySym <= 0x110FFFF)
        fAppendUtf8(out, keySym - 0x1000000);
    return out;
}

std::string UNativeEdit::shown() const
{
    if (!password_)
        return text_;
    return std::string(countChars(text_, static_cast<int32_t>(text_.size())), '*');
}

int32_t UNativeEdit::shownOffset(int32_t pos) const { return password_ ? countChars(text_, pos) : pos; }

int32_t UNativeEdit::widthOf(const std::string& text) const
{
    return text.empty() ? 0 : UOffscreen::getTextWidthForFont(font, text.c_str());
}

int32_t UNativeEdit::textLeft() const
{
    const int32_t room = rect.getWidth() - 2;
    const int32_t width = widthOf(shown());
    if (width >= room || alignment_ == kAlignLeft)
        return 1 - scroll_;
    if (alignment_ == kAlignRight)
        return 1 + room - width;
    return 1 + (room - width) / 2;
}

int32_t UNativeEdit::positionAt(int32_t x) const
{
    const std::string text = shown();
    const int32_t left = textLeft();
    int32_t best = 0, bestDistance = std::abs(x - left);
    for (int32_t pos = nextPos(text, 0); pos <= static_cast<int32_t>(text.size()); pos = nextPos(text, pos)) {
        const int32_t distance = std::abs(x - (left + widthOf(text.substr(0, pos))));
        if (distance < bestDistance) {
            best = pos;
            bestDistance = distance;
        }
        if (pos == static_cast<int32_t>(text.size()))
            break;
    }
    return password_ ? offsetOfChar(text_, best) : best;
}

void UNativeEdit::pressAt(int32_t x, bool extend)
{
    caret_ = positionAt(x);
    if (!extend)
        anchor_ = caret_;
    else
        selectionChanged();
}

void UNativeEdit::dragTo(int32_t x)
{
    caret_ = positionAt(x);
    selectionChanged();
    keepCaretVisible();
}

void UNativeEdit::keepCaretVisible()
{
    const std::string text = shown();
    const int32_t room = rect.getWidth() - 2;
    const int32_t width = widthOf(text);
    if (width < room) {
        scroll_ = 0;
        return;
    }
    const int32_t caretX = widthOf(text.substr(0, shownOffset(caret_)));
    if (caretX - scroll_ > room - kCaretWidth)
        scroll_ = caretX - room + kCaretWidth;
    else if (caretX < scroll_)
        scroll_ = caretX;
    scroll_ = std::clamp(scroll_, 0, std::max(0, width - room + kCaretWidth));
}

void UNativeEdit::draw(UDrawPort& port, const URect& area, const UColor& textColor, const UColor& selectionColor)
{
    port.setBrush(background);
    port.fillRect(area);
    port.setClipRect(area);
    const std::string text = shown();
    URect line;
    UOffscreen::getTextBoundsForFont(font, "MgMgMg", line);
    const int32_t top = area.top + (area.getHeight() - line.getHeight()) / 2;
    const int32_t left = area.left + textLeft();
    const int32_t from = shownOffset(getSelectionStart()), to = shownOffset(getSelectionEnd());
    const int32_t selLeft = left + widthOf(text.substr(0, from));
    const int32_t selRight = left + widthOf(text.substr(0, to));
    if (from != to) {
        port.setBrush(UBrush(selectionColor));
        port.fillRect(URect(selLeft, top, selRight, top + line.getHeight()));
    }
    UFont drawn(font);
    drawn.setMode(0); // transparent, over the selection
    drawn.setColor(textColor);
    port.setFont(drawn);
    port.drawText(text.c_str(), URect(left, top, selRight + widthOf(text) + 4, top + line.getHeight()), kAlignLeft, 0);
    const int32_t caretX = left + widthOf(text.substr(0, shownOffset(caret_)));
    port.setBrush(UBrush(textColor));
    port.fillRect(URect(caretX, top, caretX + kCaretWidth, top + line.getHeight()));
}
