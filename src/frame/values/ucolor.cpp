// The colour value, the standard colour table with its names and keys, text forms and colour models.
#include "frame/values/ucolor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UColor, 0)

namespace {

struct StandardColor {
    UTranslatableString name;
    const char* key;
    uint32_t rgb; // 0xRRGGBB
};

StandardColor standardColors[UColor::kStandardCount] = {
    {UTranslatableString("Black"), "black", 0x000000},
    {UTranslatableString("White"), "white", 0xFFFFFF},
    {UTranslatableString("Gray 5"), "gray5", 0xF0F0F0},
    {UTranslatableString("Gray 10"), "gray10", 0xEBEBEB},
    {UTranslatableString("Gray 20"), "gray20", 0xDEDEDE},
    {UTranslatableString("Gray 30"), "gray30", 0xC8C8C8},
    {UTranslatableString("Gray 40"), "gray40", 0xB4B4B4},
    {UTranslatableString("Gray 50"), "gray50", 0xA0A0A0},
    {UTranslatableString("Gray 60"), "gray60", 0x8C8C8C},
    {UTranslatableString("Gray 70"), "gray70", 0x787878},
    {UTranslatableString("Gray 80"), "gray80", 0x6E6E6E},
    {UTranslatableString("Gray 90"), "gray90", 0x505050},
    {UTranslatableString("Red"), "red", 0xFF0000},
    {UTranslatableString("Light Red"), "lightred", 0xFF7D7D},
    {UTranslatableString("Dark Red"), "darkred", 0x5A0000},
    {UTranslatableString("Green"), "green", 0x00FF00},
    {UTranslatableString("Light Green"), "lightgreen", 0x8CFF8C},
    // The stored key of dark green has always been "darkgray"; files rely on it.
    {UTranslatableString("Dark Green"), "darkgray", 0x005A00},
    {UTranslatableString("Blue"), "blue", 0x0000FF},
    {UTranslatableString("Light Blue"), "lightblue", 0x99C1FF},
    {UTranslatableString("Dark Blue"), "darkblue", 0x00005A},
    {UTranslatableString("Magenta"), "magenta", 0xFF00FF},
    {UTranslatableString("Light Magenta"), "lightmagenta", 0xFFA3FF},
    {UTranslatableString("Dark Magenta"), "darkmagenta", 0x700070},
    {UTranslatableString("Yellow"), "yellow", 0xFFFF00},
    {UTranslatableString("Light Yellow"), "lightyellow", 0xFFFFC8},
    {UTranslatableString("Dark Yellow"), "darkyellow", 0x646400},
    {UTranslatableString("Orange"), "orange", 0xFFA500},
    {UTranslatableString("Light Orange"), "lightorange", 0xFFD564},
    {UTranslatableString("Dark Orange"), "darkorange", 0x9F6700},
    {UTranslatableString("Gold"), "gold", 0xFFCC66},
    {UTranslatableString("Black 50"), "black50", 0x323232},
    {UTranslatableString("Black 70"), "black70", 0x464646},
};

UTranslatableString unknownColorName("Unknown Color");

// The packed table in colour-reference layout (0x00BBGGRR), filled from the RGB values at start-up.
struct StandardTable {
    uint32_t entries[UColor::kStandardCount];
    StandardTable()
    {
        for (int i = 0; i < UColor::kStandardCount; ++i) {
            const uint32_t rgb = standardColors[i].rgb;
            entries[i] = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        }
    }
};

StandardTable& table()
{
    static StandardTable instance;
    return instance;
}

bool validIndex(int index) { return index >= 0 && index < UColor::kStandardCount; }

} // namespace

UColor::UColor() { setIndex(0); }
UColor::UColor(int standardIndex) { setIndex(standardIndex); }
UColor::UColor(int red16, int green16, int blue16) { setRGB16(red16, green16, blue16); }
UColor::UColor(unsigned rgb) { setRGB(rgb); }

UColor::UColor(const UColor& a, const UColor& b, float t)
{
    auto mix = [t](uint16_t from, uint16_t to) {
        return static_cast<uint16_t>(std::trunc(from + t * (static_cast<float>(to) - from)));
    };
    index = -1;
    red = mix(a.red, b.red);
    green = mix(a.green, b.green);
    blue = mix(a.blue, b.blue);
}

uint32_t UColor::getStandardEntry(int standardIndex)
{
    return validIndex(standardIndex) ? table().entries[standardIndex] : 0;
}

void UColor::setFromTable(uint32_t entry)
{
    if ((entry & kPaletteRelativeBit) || !(entry & kPaletteIndexBit)) {
        red = static_cast<uint16_t>((entry & 0xFF) << 8);
        green = static_cast<uint16_t>(((entry >> 8) & 0xFF) << 8);
        blue = static_cast<uint16_t>(((entry >> 16) & 0xFF) << 8);
        index = (entry & kPaletteRelativeBit) ? -2 : -1;
    } else {
        red = green = blue = 0;
        index = static_cast<int16_t>(entry & 0xFFFF);
    }
}

// An index outside the table gives black rather than reading past it.
void UColor::setIndex(int standardIndex) { setFromTable(getStandardEntry(standardIndex)); }

void UColor::setRGB16(int red16, int green16, int blue16)
{
    index = -1;
    red = static_cast<uint16_t>(red16);
    green = static_cast<uint16_t>(green16);
    blue = static_cast<uint16_t>(blue16);
}

void UColor::setRGB(unsigned rgb)
{
    setRGB16(((rgb >> 16) & 0xFF) << 8, ((rgb >> 8) & 0xFF) << 8, (rgb & 0xFF) << 8);
}

unsigned UColor::getRGB() const
{
    return (unsigned(getRed8()) << 16) | (unsigned(getGreen8()) << 8) | getBlue8();
}

uint32_t UColor::toCOLORREF() const
{
    if (index >= 0)
        return kPaletteIndexBit | static_cast<uint16_t>(index);
    const uint32_t bgr = getRed8() | (uint32_t(getGreen8()) << 8) | (uint32_t(getBlue8()) << 16);
    return index == -2 ? (bgr | kPaletteRelativeBit) : bgr;
}

bool UColor::isEqual(const UColor& other) const
{
    if (index != other.index)
        return false;
    return index >= 0 || (red == other.red && green == other.green && blue == other.blue);
}

bool UColor::isEqual(const CmObject* other) const
{
    return other && other->isKindOf<UColor>() && isEqual(*static_cast<const UColor*>(other));
}

const char* UColor::getColorName(int standardIndex)
{
    return validIndex(standardIndex) ? standardColors[standardIndex].name.getText() : unknownColorName.getText();
}

const char* UColor::getColorKey(int standardIndex)
{
    return validIndex(standardIndex) ? standardColors[standardIndex].key : nullptr;
}

bool UColor::parseText(const char* text, UColor& out)
{
    if (!text)
        return false;
    if (std::strlen(text) == 7 && text[0] == '#') {
        char hash = 0;
        unsigned r = 0, g = 0, b = 0;
        std::sscanf(text, "%c%2x%2x%2x", &hash, &r, &g, &b);
        out = UColor((r << 16) | (g << 8) | b);
        return true;
    }
    for (int i = 0; i < kStandardCount; ++i) {
        if (std::strcmp(text, standardColors[i].key) == 0) {
            out = UColor(i);
            return true;
        }
    }
    return false;
}

void UColor::formatText(const UColor& color, char* out, int32_t size)
{
    if (!out || size <= 0)
        return;
    for (int i = 0; i < kStandardCount; ++i) {
        if (UColor(i).isEqual(color)) {
            std::snprintf(out, size, "%s", standardColors[i].key);
            return;
        }
    }
    std::snprintf(out, size, "#%02X%02X%02X", color.getRed8(), color.getGreen8(), color.getBlue8());
}

void UColor::getHSV(int& h, int& s, int& v) const
{
    const int r = getRed8(), g = getGreen8(), b = getBlue8();
    const int max = std::max(r, std::max(g, b));
    const int min = std::min(r, std::min(g, b));
    v = max;
    s = max == 0 ? 0 : (max - min) * 255 / max;
    if (s == 0) {
        h = 0;
        return;
    }
    const double d = max - min;
    const double rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
    double hue;
    if (r == max)
        hue = bc - gc;
    else if (g == max)
        hue = 2 + rc - bc;
    else
        hue = 4 + gc - rc;
    if (hue < 0)
        hue += 6;
    h = static_cast<int>(hue / 6 * 255);
}

void UColor::setHLS(int h, int l, int s)
{
    const double L = l / 255.0, S = s / 255.0;
    const double m2 = L < 0.5 ? L * (1 + S) : L + S - L * S;
    const double m1 = 2 * L - m2;
    const double H = h / 255.0 * 360;
    auto value = [m1, m2](double x) {
        if (x < 0)
            x += 360;
        else if (x > 360)
            x -= 360;
        if (x < 60)
            return m1 + (m2 - m1) * x / 60;
        if (x < 180)
            return m2;
        if (x < 240)
            return m1 + (m2 - m1) * (240 - x) / 60;
        return m1;
    };
    double r = L, g = L, b = L;
    if (S != 0) {
        r = value(H + 120);
        g = value(H);
        b = value(H - 120);
    }
    setRGB16(static_cast<int>(r * 255) * 256, static_cast<int>(g * 255) * 256, static_cast<int>(b * 255) * 256);
}

void UColor::getHLS(int& h, int& l, int& s) const
{
    const double r = getRed8() / 255.0, g = getGreen8() / 255.0, b = getBlue8() / 255.0;
    const double max = std::max(r, std::max(g, b));
    const double min = std::min(r, std::min(g, b));
    const double L = (max + min) / 2;
    double H = 0, S = 0;
    if (max != min) {
        const double d = max - min;
        S = L <= 0.5 ? d / (max + min) : d / (2 - max - min);
        if (r == max)
            H = (g - b) / d;
        else if (g == max)
            H = 2 + (b - r) / d;
        else
            H = 4 + (r - g) / d;
        H /= 6;
        if (H < 0)
            H += 1;
    }
    h = static_cast<int>(H * 255);
    l = static_cast<int>(L * 255);
    s = static_cast<int>(S * 255);
}

void UColor::updateSystemColors(int32_t (*nearestIndex)(uint32_t colorRef))
{
    if (!nearestIndex)
        return;
    for (uint32_t& entry : table().entries)
        entry = kPaletteIndexBit | (static_cast<uint32_t>(nearestIndex(entry & 0xFFFFFF)) & 0xFFFF);
}

// The stored order is red, blue, green.
bool UColor::readFrom(FArchive& archive)
{
    int16_t r = 0, g = 0, b = 0;
    if (!archive.stream || !archive.stream->readInt16(&r) || !archive.stream->readInt16(&b) ||
        !archive.stream->readInt16(&g)) {
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
        return false;
    }
    setRGB16(static_cast<uint16_t>(r), static_cast<uint16_t>(g), static_cast<uint16_t>(b));
    return archive.error == 0;
}

bool UColor::writeTo(FArchive& archive)
{
    if (!archive.stream)
        return false;
    if (!archive.stream->writeInt16(static_cast<int16_t>(red)))
        return false;
    if (!archive.stream->writeInt16(static_cast<int16_t>(blue)))
        return false;
    if (!archive.stream->writeInt16(static_cast<int16_t>(green)))
        return false;
    return archive.error == 0;
}

bool UColor::store(FAttributes& attributes)
{
    attributes.setInt64("Red", red);
    attributes.setInt64("Green", green);
    attributes.setInt64("Blue", blue);
    return true;
}

bool UColor::restore(FAttributes& attributes)
{
    attributes.getUInt16("Red", &red);
    attributes.getUInt16("Green", &green);
    attributes.getUInt16("Blue", &blue);
    return true;
}
