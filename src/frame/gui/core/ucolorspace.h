// UColorSpace: what the screen shows (colour count, bits per pixel) and, on screens of 256 colours
// or fewer, the screen palette that hands out places to the program's colours.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/base/cmobject.h"

class UPalette;

// One global colour space, made by the controller at start-up and ended at shut-down; the most
// recently made one is the global one. Owns its palette. Main thread.
class UColorSpace : public CmObject {
    OX_CLASS(UColorSpace, CmObject)
public:
    // What a screen reports: a palette size (palette screens) or its bits per pixel, and the
    // entries of its system palette (0x00RRGGBB, 256 of them on palette screens).
    struct Screen {
        bool hasPalette = false;
        uint32_t paletteSize = 0;
        int32_t bitsPerPixel = 32;
        std::vector<uint32_t> systemPalette;
        // Whether the process-wide standard colours are moved into the palette (the real screen's
        // colour space does; one measured for another screen leaves them alone).
        bool refreshStandardColors = false;
    };

    // Measures this program's screen: every window is composed in 32-bit pixels by the window layer.
    UColorSpace();
    explicit UColorSpace(const Screen& screen);
    // A copy keeps the measurements and carries no palette of its own.
    UColorSpace(const UColorSpace& other);
    UColorSpace& operator=(const UColorSpace&) = delete;
    ~UColorSpace() override;

    static UColorSpace* getGlobal();
    // The screen this program draws on.
    static Screen measureScreen();

    uint32_t getColorCount() const { return colorCount_; }
    int32_t getBitsPerPixel() const { return bitsPerPixel_; }
    UPalette* getPalette() const { return palette_.get(); }

    // Only with a palette; without one they answer -1 and 0.
    int32_t findOrAddColor(uint32_t value);
    int32_t releaseColorValue(uint32_t value);

    // An 8-bit packed bitmap (information header, colour table, pixels) with its colours moved into
    // the palette: the header, a table of palette indices and the pixels as indices. Null without a
    // palette or when the header's sizes do not fit the given bytes. The caller owns the result.
    std::unique_ptr<std::vector<uint8_t>> mapToPalette(const uint8_t* packed, size_t bytes);
    void releaseMappedBitmap(const void*) {}
    static void displayChanged() {}

private:
    void build(const Screen& screen);

    std::unique_ptr<UPalette> palette_;
    uint32_t colorCount_ = 0;
    int32_t bitsPerPixel_ = 0;
};
