// UColor: an RGB, palette-relative RGB or palette-index colour, with the table of 33 named standard
// colours, their text keys and the HSV and HLS conversions.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// A value held by whoever uses it (devices, pens, brushes, fonts, views); copied freely. Main thread
// (the standard table is process-wide and changed only by updateSystemColors).
class UColor : public CmObject {
    OX_CLASS(UColor, CmObject)
public:
    static constexpr int32_t kStandardCount = 33;
    // Bits of a packed colour reference (0x00BBGGRR).
    static constexpr uint32_t kPaletteIndexBit = 0x01000000;
    static constexpr uint32_t kPaletteRelativeBit = 0x02000000;

    UColor();
    explicit UColor(int standardIndex);
    UColor(int red16, int green16, int blue16);
    explicit UColor(unsigned rgb);
    UColor(const UColor& a, const UColor& b, float t);
    UColor(const UColor&) = default;
    UColor& operator=(const UColor&) = default;

    void setFromTable(uint32_t entry);
    void setIndex(int standardIndex);
    void setRGB16(int red16, int green16, int blue16);
    void setRGB(unsigned rgb);
    unsigned getRGB() const;
    uint32_t toCOLORREF() const;

    bool isEqual(const UColor& other) const;
    bool isNotEqual(const UColor& other) const { return !isEqual(other); }
    bool isEqual(const CmObject* other) const override;

    int16_t getIndex() const { return index; }
    uint8_t getRed8() const { return static_cast<uint8_t>(red >> 8); }
    uint8_t getGreen8() const { return static_cast<uint8_t>(green >> 8); }
    uint8_t getBlue8() const { return static_cast<uint8_t>(blue >> 8); }

    static const char* getColorName(int standardIndex);
    static const char* getColorKey(int standardIndex);
    // The packed entry of a standard index; 0 (black) outside the table.
    static uint32_t getStandardEntry(int standardIndex);
    static bool parseText(const char* text, UColor& out);
    // Writes the key or "#RRGGBB" into out (at least 8 bytes).
    static void formatText(const UColor& color, char* out, int32_t size);

    void getHSV(int& h, int& s, int& v) const;
    void setHLS(int h, int l, int s);
    void getHLS(int& h, int& l, int& s) const;

    // Maps every standard entry to a palette index through the given nearest-entry function.
    static void updateSystemColors(int32_t (*nearestIndex)(uint32_t colorRef));

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    int16_t index = -1;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};
