// UFont: the text font value (size, style, background mode, colour and face), the eight logical
// faces and the conversion to and from the platform's font description.
#pragma once

#include <cstdint>

#include "frame/values/ucolor.h"
#include "platform/draw/drawsurface.h"

// The platform-neutral font description a device creates its fonts from (the fields the font
// fills; names are ours).
struct ULogFont {
    int32_t height = 0; // negative: the character height in pixels
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0; // 4 antialiased, 0 default
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};

// A value held by devices, views and skins and copied freely. The face name is not owned: it points
// into the logical face table, the installed font list or storage its creator keeps alive. Main thread.
class UFont : public CmObject {
    OX_CLASS(UFont, CmObject)
public:
    static constexpr int16_t kBold = 1;
    static constexpr int16_t kItalic = 2;
    static constexpr int16_t kUnderline = 4;
    static constexpr int16_t kStrikeout = 8;
    static constexpr int32_t kFaceCount = 8;

    UFont() = default;
    UFont(int face, int size, int style, int mode, float scale);
    UFont(int faceCode, const char* faceName, int size, int style, int mode, float scale);
    UFont(const UFont&) = default;
    UFont& operator=(const UFont&) = default;

    void setFace(int face);
    void setFaceName(int16_t code, const char* name);
    static int findFace(const char* logicalName);
    static const char* getFaceNameAt(int face);
    const char* getFaceName() const;

    void setSize(int32_t value) { size = value; }
    void setStyle(int16_t value) { style = value; }
    void addStyle(int16_t flags) { style = static_cast<int16_t>(style | flags); }
    void removeStyle(int16_t flags) { style = static_cast<int16_t>(style & ~flags); }
    void setMode(int16_t value) { mode = value; }
    int16_t getMode() const { return mode; }
    void setColor(const UColor& value) { color = value; }
    const UColor& getColor() const { return color; }

    void toLOGFONT(ULogFont& out) const;
    void fromLOGFONT(const ULogFont& in);
    // The drawing surface's font for this font (from its description, or the one faceName points to
    // when faceCode is -1). A value: there is nothing to delete.
    platform::DrawFont createHFONT() const;
    static platform::DrawFont createHFONT(const ULogFont& description);

    // The binary form holds nothing: fonts are stored by their owners' own means.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    int32_t size = 12;
    int16_t style = 0;
    int16_t mode = 0; // 1 opaque background
    float scale = 1.0f;
    UColor color;
    int16_t faceCode = 0; // character set << 8 | pitch and family; -1: faceName is a ULogFont
    const char* faceName = nullptr;
};

// Looks up an installed face by name; the list keeps the returned name alive. Supplied by the
// installed font list; until one is set, no face is known.
using UInstalledFontLookup = const char* (*)(const char* faceName, int16_t* faceCode);
void setInstalledFontLookup(UInstalledFontLookup lookup);
