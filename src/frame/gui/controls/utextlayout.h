// Text fitting for controls: shortening a line to a width with an ellipsis in the middle, and
// wrapping a text into lines of a width; both keep UTF-8 characters whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UFont;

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
} // namespace UTextLayout
