// The font a skin's "font" element stands for: an installed face of its list, a logical face, or
// the scheme's font of the element's name.
#pragma once

#include <string>

#include "frame/gui/core/ufont.h"

class UIElement;

// Fills `out` from the element's "face", "size", "style", "mode" and "color"; false when no face of
// the list is known and the name is none of the scheme's fonts.
[[nodiscard]] bool uiCreateFont(const UIElement* fontElement, UFont& out);
// "bold|italic|underline|strikeout" of a font's style bits, empty for none.
std::string uiFontStyleWords(int32_t style);
// The font of the nearest enclosing "font" element of a view element; false when it has none.
[[nodiscard]] bool uiEnclosingFont(const UIElement* element, UFont& out);
