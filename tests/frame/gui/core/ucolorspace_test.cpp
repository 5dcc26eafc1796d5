// The screen's colour space: counts for true-colour screens, the palette of palette screens with its
// static places, and 8-bit pictures moved into that palette.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/gui/core/ucolorspace.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/upalette.h"

namespace {

UColorSpace::Screen paletteScreen()
{
    UColorSpace::Screen screen;
    screen.hasPalette = true;
    screen.paletteSize = 256;
    for (uint32_t i = 0; i < 256; ++i)
        screen.systemPalette.push_back(i < 10 || i >= 246 ? i * 0x010101u : 0);
    return screen;
}

// An 8-bit packed picture: 40-byte header, the colour table (blue, green, red, 0), the pixel bytes.
std::vector<uint8_t> packed8(const std::vector<uint32_t>& table, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> out(40, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(pixels.size()));
    put32(8, 1);
    out[12] = 1;
    out[14] = 8;
    put32(20, static_cast<uint32_t>(pixels.size()));
    put32(32, static_cast<uint32_t>(table.size()));
    for (uint32_t rgb : table) {
        out.push_back(static_cast<uint8_t>(rgb));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb >> 16));
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

TEST(ColorSpace, TrueColourScreensCountTheirColoursAndHaveNoPalette)
{
    struct Case {
        int32_t bits;
        uint32_t colors;
    } const cases[] = {{32, 0xFFFFFFFFu}, {24, 1u << 24}, {16, 65536u}};
    for (const Case& c : cases) {
        UColorSpace::Screen screen;
        screen.bitsPerPixel = c.bits;
        UColorSpace space(screen);
        EXPECT_EQ(space.getColorCount(), c.colors) << c.bits;
        EXPECT_EQ(space.getBitsPerPixel(), c.bits);
        EXPECT_EQ(space.getPalette(), nullptr);
        EXPECT_EQ(space.findOrAddColor(0x123456), -1);
        EXPECT_EQ(UColorSpace::getGlobal(), &space);
    }
    EXPECT_EQ(UColorSpace::getGlobal(), nullptr);
}

TEST(ColorSpace, TheControllerMeasuresThisProgramsTrueColourScreen)
{
    {
        UController controller;
        UColorSpace* space = UColorSpace::getGlobal();
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->getBitsPerPixel(), 32);
        EXPECT_EQ(space->getColorCount(), 0xFFFFFFFFu);
        EXPECT_EQ(space->getPalette(), nullptr);
    }
    EXPECT_EQ(UColorSpace::getGlobal(), nullptr);
}

TEST(ColorSpace, APaletteScreenKeepsItsStaticPlacesInUse)
{
    UColorSpace space(paletteScreen());
    EXPECT_EQ(space.getBitsPerPixel(), 0);
    EXPECT_EQ(space.getColorCount(), 256u);
    UPalette* palette = space.getPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->countUsed(), 20);
    EXPECT_EQ(palette->getUseCount(9), 1);
    EXPECT_EQ(palette->getUseCount(10), 0);
    EXPECT_EQ(palette->getUseCount(246), 1);
    EXPECT_EQ(space.findOrAddColor(0x336699), 10);
    // A copy keeps the counts and has no palette to share.
    UColorSpace copy(space);
    EXPECT_EQ(copy.getColorCount(), 256u);
    EXPECT_EQ(copy.getPalette(), nullptr);
}

TEST(ColorSpace, PicturesAreMovedIntoThePaletteSharingPlaces)
{
    UColorSpace space(paletteScreen());
    UPalette* palette = space.getPalette();
    // Entry 0 is a static colour (0x010101 at place 1), entry 1 new, entry 2 never used by a pixel.
    const std::vector<uint32_t> table = {0x010101, 0xC08040, 0x00FF00};
    const std::vector<uint8_t> pixels = {0, 1, 1, 0};
    const std::vector<uint8_t> picture = packed8(table, pixels);
    auto mapped = space.mapToPalette(picture.data(), picture.size());
    ASSERT_NE(mapped, nullptr);
    ASSERT_EQ(mapped->size(), 40u + pixels.size() + 4 * 256);
    EXPECT_EQ((*mapped)[32] | (*mapped)[33] << 8, 256);
    EXPECT_EQ((*mapped)[40 + 2 * 5], 5); // the table of palette indices
    const uint8_t* out = mapped->data() + 40 + 4 * 256;
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 10, 10, 1}));
    EXPECT_EQ(palette->getUseCount(1), 2);  // reused and retained
    EXPECT_EQ(palette->getUseCount(10), 1); // added
    EXPECT_EQ(palette->findColor(0x00FF00), -1);

    auto again = space.mapToPalette(picture.data(), picture.size());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ((*again)[40 + 4 * 256 + 1], 10);
    EXPECT_EQ(palette->getUseCount(10), 2);
    EXPECT_EQ(palette->countUsed(), 21);
}

TEST(ColorSpace, PicturesWhoseHeaderDoesNotFitTheirBytesAreRefused)
{
    UColorSpace space(paletteScreen());
    std::vector<uint8_t> picture = packed8({0x102030}, {0, 0, 0, 0});
    auto refused = [&](const std::vector<uint8_t>& bytes) { return space.mapToPalette(bytes.data(), bytes.size()) == nullptr; };
    EXPECT_FALSE(refused(picture));
    std::vector<uint8_t> imageTooLarge = picture;
    imageTooLarge[20] = 200;
    EXPECT_TRUE(refused(imageTooLarge));
    std::vector<uint8_t> tableTooLarge = picture;
    tableTooLarge[32] = 100;
    EXPECT_TRUE(refused(tableTooLarge));
    std::vector<uint8_t> notEightBits = picture;
    notEightBits[14] = 24;
    EXPECT_TRUE(refused(notEightBits));
    std::vector<uint8_t> headerTooLarge = picture;
    headerTooLarge[1] = 1; // 296 bytes
    EXPECT_TRUE(refused(headerTooLarge));
    EXPECT_TRUE(refused(std::vector<uint8_t>(picture.begin(), picture.begin() + 30)));
    // A pixel beyond the table reads as place 0 instead of from outside the table.
    std::vector<uint8_t> strayPixel = packed8({0x102030}, {0, 7, 0, 0});
    auto mapped = space.mapToPalette(strayPixel.data(), strayPixel.size());
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ((*mapped)[40 + 4 * 256 + 1], 0);
    UColorSpace::Screen trueColour;
    UColorSpace noPalette(trueColour);
    EXPECT_EQ(noPalette.mapToPalette(picture.data(), picture.size()), nullptr);
}

} // namespace
