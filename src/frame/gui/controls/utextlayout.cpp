// Shortening and wrapping texts to widths.
#include "frame/gui/controls/utextlayout.h"

#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/urect.h"

namespace {
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t nextChar(const std::string& text, size_t pos)
{
    ++pos;
    while (pos < text.size() && isContinuation(text[pos]))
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
