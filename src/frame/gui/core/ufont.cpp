// The font value, the logical face tables (ordinary and Japanese) and the font description forms.
#include "frame/gui/core/ufont.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"

OX_REGISTER_CLASS(UFont, 0)

namespace {

struct Face {
    const char* logicalName;
    const char* installedName;
    int16_t faceCode;
};

const Face faces[UFont::kFaceCount] = {
    {"System", "System", 0x0020},
    {"Geneva", "Arial", 0x0022},
    {"Helvetica", "Helv", 0x0022},
    {"Courier", "Courier New", 0x0030},
    {"Times", "Times New Roman", 0x0012},
    {"Symbol", "Wingdings", 0x0250},
    {"Quillmark Notation", "Quillmark Notation", 0x0252},
    {"Quillmark Chord Symbols", "Quillmark Chord Symbols", 0x0252},
};

// The two Japanese system faces, in the Shift-JIS code page as stored.
const char gothicFace[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
const char minchoFace[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
constexpr int16_t kJapaneseCode = static_cast<int16_t>(0x8031);

bool isJapanese() { return isLanguage("jp"); }

UInstalledFontLookup installedLookup = nullptr;

} // namespace

void setInstalledFontLookup(UInstalledFontLookup lookup) { installedLookup = lookup; }

UFont::UFont(int face, int size, int style, int mode, float scale)
    : size(size), style(static_cast<int16_t>(style)), mode(static_cast<int16_t>(mode)), scale(scale)
{
    setFace(face);
}

UFont::UFont(int faceCode, const char* faceName, int size, int style, int mode, float scale)
    : size(size), style(static_cast<int16_t>(style)), mode(static_cast<int16_t>(mode)), scale(scale),
      faceCode(static_cast<int16_t>(faceCode)), faceName(faceName)
{
}

void UFont::setFace(int face)
{
    if (face < 0 || face >= kFaceCount)
        face = 0;
    if (isJapanese() && face <= 4) {
        faceCode = kJapaneseCode;
        faceName = face == 3 ? minchoFace : gothicFace;
    } else if (isJapanese()) {
        faceCode = 0x0250;
        faceName = faces[face].installedName;
    } else {
        faceCode = faces[face].faceCode;
        faceName = faces[face].installedName;
    }
}

void UFont::setFaceName(int16_t code, const char* name)
{
    faceCode = code;
    faceName = name;
}

int UFont::findFace(const char* logicalName)
{
    if (!logicalName)
        return -1;
    for (int i = 0; i < kFaceCount; ++i)
        if (std::strcmp(faces[i].logicalName, logicalName) == 0)
            return i;
    return -1;
}

const char* UFont::getFaceNameAt(int face)
{
    return face >= 0 && face < kFaceCount ? faces[face].logicalName : nullptr;
}

const char* UFont::getFaceName() const
{
    if (faceCode == -1 && faceName)
        return reinterpret_cast<const ULogFont*>(faceName)->faceName;
    return faceName;
}

void UFont::toLOGFONT(ULogFont& out) const
{
    out = ULogFont();
    const bool notation = faceName && faceCode != -1 && std::strncmp(faceName, "Quillmark", 9) == 0;
    const char* name = getFaceName();
    if (!notation && isJapanese()) {
        out.charSet = 0x80;
        out.pitchAndFamily = 0x31;
        name = gothicFace;
    } else {
        out.charSet = static_cast<uint8_t>((faceCode >> 8) & 0xFF);
        out.pitchAndFamily = static_cast<uint8_t>(faceCode & 0xFF);
    }
    if (name) {
        std::strncpy(out.faceName, name, sizeof(out.faceName) - 1);
        out.faceName[sizeof(out.faceName) - 1] = 0;
    }
    out.height = -size;
    out.weight = (style & kBold) ? 700 : 400;
    out.italic = (style & kItalic) ? 1 : 0;
    out.underline = (style & kUnderline) ? 1 : 0;
    out.strikeOut = (style & kStrikeout) ? 1 : 0;
    out.outPrecision = 1;
    out.clipPrecision = 2;
    out.quality = notation ? 0 : 4;
}

void UFont::fromLOGFONT(const ULogFont& in)
{
    char name[sizeof(in.faceName) + 1] = {};
    std::memcpy(name, in.faceName, sizeof(in.faceName)); // the stored name may lack its terminator
    int16_t code = 0;
    const char* installed = installedLookup ? installedLookup(name, &code) : nullptr;
    if (installed)
        setFaceName(static_cast<int16_t>(in.charSet * 256 + in.pitchAndFamily), installed);
    else
        setFace(0);
    style = 0;
    if (in.weight == 700)
        style |= kBold;
    if (in.italic)
        style |= kItalic;
    if (in.underline)
        style |= kUnderline;
    if (in.strikeOut)
        style |= kStrikeout;
    size = -in.height;
}

platform::DrawFont UFont::createHFONT(const ULogFont& description)
{
    platform::DrawFont f;
    char name[sizeof(description.faceName) + 1] = {};
    std::memcpy(name, description.faceName, sizeof(description.faceName));
    // Names that are not plain text (the Japanese system faces are stored in their code page) are
    // left to fontconfig's default face.
    f.family = name;
    for (unsigned char c : f.family)
        if (c >= 0x80) {
            f.family = "sans-serif";
            break;
        }
    f.pixelSize = description.height < 0 ? -description.height : description.height;
    f.bold = description.weight >= 600;
    f.italic = description.italic != 0;
    f.underline = description.underline != 0;
    f.strikeOut = description.strikeOut != 0;
    f.antialias = description.quality != 0;
    return f;
}

platform::DrawFont UFont::createHFONT() const
{
    if (faceCode == -1 && faceName)
        return createHFONT(*reinterpret_cast<const ULogFont*>(faceName));
    ULogFont description;
    toLOGFONT(description);
    return createHFONT(description);
}

bool UFont::readFrom(FArchive& archive) { return archive.error == 0; }
bool UFont::writeTo(FArchive& archive) { return archive.error == 0; }
