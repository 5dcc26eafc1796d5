// Text fitting for controls: shortening a line to a width with an ellipsis in the middle, and
// wrapping a text into lines of a width (by words, or by characters in Japanese); all keep UTF-8
// characters whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/gui/core/ufont.h"
#include "frame/gui/core/urect.h"

class CmCString;
class UDrawDevice;
class UPoint;

namespace UTextLayout {
// The text itself when it fits; else its start and end around "..." so that it fits.
std::string shortenToFit(const UFont& font, const std::string& text, int32_t width);
// Lines of at most `width` pixels: breaks at line feeds, then at spaces; a word wider than the
// line is cut between characters.
std::vector<std::string> wrap(const UFont& font, const std::string& text, int32_t width);
// The height of the wrapped text: lines times the line height.
int32_t wrappedHeight(const UFont& font, const std::string& text, int32_t width);
// The first `count` characters at most.
std::string firstCharacters(const std::string& text, int32_t count);

// A one-line text with a tab reads as a label and a second column (as a menu item and its key
// text): the parts before and after the first tab, further tabs in the column read as spaces.
struct Columns {
    std::string label;
    std::string column;
    bool hasColumn = false;
};
Columns splitAtTab(const std::string& text);
// Where the second column starts between `left` and `right`: right-aligned when it fits after the
// label's end and the gap, else right after the gap.
int32_t columnStart(int32_t labelEnd, int32_t right, int32_t columnWidth, int32_t gap);
} // namespace UTextLayout

// The lines of a text wrapped to the width of a frame, measured in one font: line feeds, carriage
// returns and tabs break lines, and so do spaces where the next word would not fit (any character
// in Japanese). Empty lines never appear. Made on the stack by the functions below; main thread.
class UTextWrapper {
public:
    UTextWrapper(const char* text, const URect& frame, const UFont& font);

    void wrap(const char* text);
    int32_t getMaxLineWidth() const;
    // Every line in its own band of the frame, one line height each; only the horizontal
    // alignment bits are used.
    void draw(UDrawDevice& device, int32_t alignment) const;

    const std::vector<std::string>& getLines() const { return lines_; }
    int32_t getLineHeight() const { return lineHeight_; }
    int32_t getHeight() const { return static_cast<int32_t>(lines_.size()) * lineHeight_; }

private:
    void wrapWords(const char* text, int32_t width);
    void wrapCharacters(const char* text, int32_t width);
    void addLine(const char* start, const char* end);

    std::vector<std::string> lines_;
    int32_t lineHeight_ = 0;
    bool japanese_ = false;
    UFont font_;
    URect frame_;
};

// Draws the text wrapped into the rectangle and answers the height used.
int32_t drawWrappedText(UDrawDevice& device, const char* text, const URect& rect, const UFont& font,
                        int32_t alignment);
int32_t getWrappedTextHeight(const char* text, int32_t width, const UFont& font);
// Breaks only at line breaks: the widest line and the lines' height; false when either is 0.
bool getWrappedTextSize(const char* text, const UFont& font, UPoint& size);
// Shortens the text in place to its first characters, "..", and its last two, so that it fits
// the rectangle's width; false for texts too short (8 characters at least) or too long (over 250)
// to shorten, and in Japanese.
bool shortenText(UDrawDevice& device, CmCString& text, const URect& rect);
