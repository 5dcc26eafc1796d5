// Shortening and wrapping texts to widths.
#include "frame/gui/controls/utextlayout.h"

#include <algorithm>
#include <cstring>

#include "frame/base/cmcstring.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

namespace {
bool textLayoutIsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t nextChar(const std::string& text, size_t pos)
{
    ++pos;
    while (pos < text.size() && textLayoutIsContinuation(text[pos]))
        ++pos;
    return pos;
}

int32_t widthOf(const UFont& font, const std::string& text)
{
    return text.empty() ? 0 : UOffscreen::getTextWidthForFont(font, text.c_str());
}

// Breaks one paragraph (no line feeds) into lines.
void wrapParagraph(const UFont& font, const std::string& text, int32_t width, std::vector<std::string>& lines)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start, lastSpace = std::string::npos;
        while (end < text.size()) {
            const size_t next = nextChar(text, end);
            if (widthOf(font, text.substr(start, next - start)) > width)
                break;
            if (text[end] == ' ')
                lastSpace = end;
            end = next;
        }
        if (end >= text.size()) {
            lines.push_back(text.substr(start));
            return;
        }
        if (lastSpace != std::string::npos && lastSpace > start) {
            lines.push_back(text.substr(start, lastSpace - start));
            start = lastSpace + 1;
        } else {
            if (end == start) // not even one character fits: it takes a line of its own
                end = nextChar(text, start);
            lines.push_back(text.substr(start, end - start));
            start = end;
        }
        while (start < text.size() && text[start] == ' ')
            ++start;
    }
}
} // namespace

namespace UTextLayout {

std::string firstCharacters(const std::string& text, int32_t count)
{
    size_t pos = 0;
    for (int32_t i = 0; i < count && pos < text.size(); ++i)
        pos = nextChar(text, pos);
    return text.substr(0, pos);
}

Columns splitAtTab(const std::string& text)
{
    Columns out;
    const size_t tab = text.find('\t');
    out.label = text.substr(0, tab);
    if (tab == std::string::npos)
        return out;
    out.hasColumn = true;
    out.column = text.substr(tab + 1);
    std::replace(out.column.begin(), out.column.end(), '\t', ' ');
    return out;
}

int32_t columnStart(int32_t labelEnd, int32_t right, int32_t columnWidth, int32_t gap)
{
    return std::max(right - columnWidth, labelEnd + gap);
}

std::string shortenToFit(const UFont& font, const std::string& text, int32_t width)
{
    if (widthOf(font, text) <= width)
        return text;
    // Character starts, so that the cut never splits one.
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < text.size(); pos = nextChar(text, pos))
        starts.push_back(pos);
    const size_t n = starts.size();
    for (size_t keep = n; keep-- > 0;) {
        const size_t head = (keep + 1) / 2, tail = keep / 2;
        std::string shortened = text.substr(0, head < n ? starts[head] : text.size()) + "...";
        if (tail > 0)
            shortened += text.substr(starts[n - tail]);
        if (widthOf(font, shortened) <= width || keep == 0)
            return shortened;
    }
    return "...";
}

std::vector<std::string> wrap(const UFont& font, const std::string& text, int32_t width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        if (paragraph.empty())
            lines.emplace_back();
        else
            wrapParagraph(font, paragraph, width, lines);
        start = end + 1;
    }
    return lines;
}

int32_t wrappedHeight(const UFont& font, const std::string& text, int32_t width)
{
    URect line;
    UOffscreen::getTextBoundsForFont(font, "Mg", line);
    return static_cast<int32_t>(wrap(font, text, width).size()) * line.getHeight();
}

} // namespace UTextLayout

namespace {
bool isLineBreak(char c) { return c == '\r' || c == '\n' || c == '\t'; }

// Past the UTF-8 character that starts at `p` (a stray continuation byte counts as one).
const char* nextCharacter(const char* p)
{
    ++p;
    while (*p && textLayoutIsContinuation(*p))
        ++p;
    return p;
}

int32_t measure(const UFont& font, const std::string& text)
{
    return text.empty() ? 0 : UOffscreen::getTextWidthForFont(font, text.c_str());
}
} // namespace

UTextWrapper::UTextWrapper(const char* text, const URect& frame, const UFont& font) : font_(font), frame_(frame)
{
    wrap(text);
}

void UTextWrapper::wrap(const char* text)
{
    lines_.clear();
    lineHeight_ = 0;
    japanese_ = isLanguage("jp");
    if (!text)
        return;
    const int32_t width = frame_.right - frame_.left;
    if (japanese_)
        wrapCharacters(text, width);
    else
        wrapWords(text, width);
}

void UTextWrapper::addLine(const char* start, const char* end)
{
    if (end == start)
        return;
    lines_.emplace_back(start, end);
    if (lineHeight_ == 0) {
        URect bounds;
        UOffscreen::getTextBoundsForFont(font_, lines_.back().c_str(), bounds);
        lineHeight_ = bounds.bottom - bounds.top + (japanese_ ? 2 : 1);
    }
}

// Lines break at spaces; a word wider than the line stands alone on its line.
void UTextWrapper::wrapWords(const char* text, int32_t width)
{
    const char* cursor = text;
    while (*cursor) {
        const char* lineStart = cursor;
        const char* lineEnd = lineStart;
        std::string candidate;
        for (;;) {
            const char c = *cursor;
            const char* at = cursor;
            if (c)
                ++cursor;
            if (c == ' ' || c == 0 || isLineBreak(c)) {
                if (measure(font_, candidate) > width) {
                    // The words since the last break do not fit: break there, and when the
                    // line has no break yet the long word takes the line alone.
                    if (lineEnd == lineStart)
                        lineEnd = at;
                    cursor = lineEnd;
                    while (*cursor == ' ' || isLineBreak(*cursor))
                        ++cursor;
                    break;
                }
                lineEnd = at;
                if (c != ' ')
                    break;
                candidate += c;
            } else {
                candidate += c;
            }
        }
        addLine(lineStart, lineEnd);
        while (isLineBreak(*cursor))
            ++cursor;
    }
}

// Lines break between any two characters; each line keeps at least its first character.
void UTextWrapper::wrapCharacters(const char* text, int32_t width)
{
    const char* cursor = text;
    while (*cursor) {
        const char* lineStart = cursor;
        const char* lineEnd = lineStart;
        std::string candidate;
        while (*cursor) {
            if (isLineBreak(*cursor)) {
                lineEnd = cursor++;
                break;
            }
            const char* next = nextCharacter(cursor);
            candidate.append(cursor, next);
            if (cursor != lineStart && measure(font_, candidate) > width)
                break; // the line ends before this character
            cursor = next;
            lineEnd = cursor;
        }
        addLine(lineStart, lineEnd);
        while (isLineBreak(*cursor))
            ++cursor;
    }
}

int32_t UTextWrapper::getMaxLineWidth() const
{
    int32_t widest = 0;
    for (const std::string& line : lines_)
        widest = std::max(widest, measure(font_, line));
    return widest;
}

void UTextWrapper::draw(UDrawDevice& device, int32_t alignment) const
{
    URect band = frame_;
    band.bottom = band.top + lineHeight_;
    for (const std::string& line : lines_) {
        device.drawText(line.c_str(), band, alignment & 3, 0);
        band.offset(0, lineHeight_);
    }
}

int32_t drawWrappedText(UDrawDevice& device, const char* text, const URect& rect, const UFont& font,
                        int32_t alignment)
{
    UTextWrapper wrapper(text, rect, font);
    wrapper.draw(device, alignment);
    return wrapper.getHeight();
}

int32_t getWrappedTextHeight(const char* text, int32_t width, const UFont& font)
{
    return UTextWrapper(text, URect(0, 0, width, 10), font).getHeight();
}

bool getWrappedTextSize(const char* text, const UFont& font, UPoint& size)
{
    UTextWrapper wrapper(text, URect(0, 0, 100000, 10), font);
    size.x = wrapper.getMaxLineWidth();
    size.y = wrapper.getHeight();
    return size.x != 0 && size.y != 0;
}

bool shortenText(UDrawDevice& device, CmCString& text, const URect& rect)
{
    if (isLanguage("jp"))
        return false;
    const std::string original = text.getText();
    // Lengths count characters, so that a cut never falls inside one.
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < original.size(); pos = nextChar(original, pos))
        starts.push_back(pos);
    const int32_t length = static_cast<int32_t>(starts.size());
    if (length <= 7)
        return false;
    const int32_t available = rect.right - rect.left;
    if (device.getTextWidth(original.c_str()) <= available)
        return true;
    if (length > 250)
        return false;
    const std::string suffix = original.substr(starts[static_cast<size_t>(length - 2)]);
    for (int32_t n = length - 5; n >= 3; --n) {
        const std::string candidate = original.substr(0, starts[static_cast<size_t>(n)]) + ".." + suffix;
        if (device.getTextWidth(candidate.c_str()) < available) {
            text = candidate.c_str();
            return true;
        }
    }
    return true;
}
