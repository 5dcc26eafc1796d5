// Fonts of "font" elements: faces tried in order, installed fonts first, then logical faces, then
// the scheme's font of that name.
#include "frame/gui/skins/uielementfont.h"

#include <sstream>
#include <string>
#include <vector>

#include "frame/gui/core/ufontdesc.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uielement.h"

namespace {

std::vector<std::string> faceNames(const char* list)
{
    std::vector<std::string> faces;
    std::istringstream words(list ? list : "");
    for (std::string face; std::getline(words, face, ',');) {
        const size_t first = face.find_first_not_of(" \t");
        const size_t last = face.find_last_not_of(" \t");
        if (first != std::string::npos)
            faces.push_back(face.substr(first, last - first + 1));
    }
    return faces;
}

} // namespace

bool uiCreateFont(const UIElement* fontElement, UFont& out)
{
    if (!fontElement)
        return false;
    const UIAttributeList& list = fontElement->getAttributes();
    static constexpr UIWord kStyle[] = {{"bold", 1}, {"italic", 2}, {"underline", 4}, {"strikeout", 8}};
    const int32_t size = list.getInt("size", 12);
    const auto style = static_cast<int16_t>(uiReadFlags(list.get("style"), kStyle, 4));
    const char* modeText = list.get("mode");
    const int16_t mode = modeText && std::string(modeText) == "opaque" ? 1 : 0;
    UColor color;
    const bool hasColor = list.getColor("color", color);
    const std::vector<std::string> faces = faceNames(list.get("face"));
    auto finish = [&](UFont font) {
        font.setSize(size);
        font.setStyle(style);
        font.setMode(mode);
        if (hasColor)
            font.setColor(color);
        out = font;
        return true;
    };
    // The installed list keeps its face names for the run, so the font may point into it.
    for (const std::string& face : faces)
        if (UFontDesc* installed = getFontList()->findFont(face.c_str()))
            return finish(UFont(*installed));
    for (const std::string& face : faces)
        if (const int logical = UFont::findFace(face.c_str()); logical >= 0 && logical < UFont::kFaceCount)
            return finish(UFont(logical, size, style, mode, 1.0f));
    UScheme* scheme = UScheme::getDefaultScheme();
    if (const int32_t index = UScheme::findFontIndex(fontElement->getName()); index >= 0 && scheme) {
        UFont font = scheme->getFont(index);
        if (hasColor)
            font.setColor(color);
        font.setMode(mode);
        out = font;
        return true;
    }
    return false;
}

std::string uiFontStyleWords(int32_t style)
{
    static constexpr const char* kWords[] = {"bold", "italic", "underline", "strikeout"};
    std::string words;
    for (int32_t bit = 0; bit < 4; ++bit)
        if (style & (1 << bit))
            words += (words.empty() ? "" : "|") + std::string(kWords[bit]);
    return words;
}

bool uiEnclosingFont(const UIElement* element, UFont& out)
{
    return element && uiCreateFont(element->findAncestorOfType(UIElement::kFont), out);
}
