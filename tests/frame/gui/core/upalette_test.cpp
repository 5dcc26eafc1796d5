// Palettes: places handed out with use counts, the nearest used colour once full, the identity
// palette of true-colour screens and the fixed tables of device-independent bitmaps.
#include <gtest/gtest.h>

#include <memory>

#include "frame/base/fclassregistry.h"
#include "frame/gui/core/upalette.h"

namespace {

TEST(Palette, ANewPaletteHasNoColoursInUseAndShowsWhite)
{
    UPalette palette;
    ASSERT_TRUE(palette.isValid());
    EXPECT_EQ(palette.count(), 256u);
    EXPECT_EQ(palette.countUsed(), 0);
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_EQ(palette.getColor(i), UAbstractPalette::kUnset) << i;
    const uint32_t* shown = palette.getHandle();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown[0], 0xFFFFFFu);
    EXPECT_EQ(shown[255], 0xFFFFFFu);
    EXPECT_FALSE(palette.isDirty());
}

TEST(Palette, AColourGetsTheFirstFreePlaceOnceAndIsCountedPerUse)
{
    UPalette palette;
    EXPECT_EQ(palette.findOrAddColor(0x123456), 10);
    EXPECT_TRUE(palette.isDirty());
    EXPECT_EQ(palette.findOrAddColor(0x123456), 10);
    EXPECT_EQ(palette.getUseCount(10), 2);
    EXPECT_EQ(palette.findOrAddColor(0x654321), 11);
    EXPECT_EQ(palette.countUsed(), 2);
    palette.getHandle();
    EXPECT_EQ(palette.getHandle()[10], 0x123456u);

    // Released down to no use: the place is free again and the palette must be realized anew.
    palette.getHandle();
    EXPECT_EQ(palette.releaseColorValue(0x123456), 1);
    EXPECT_EQ(palette.releaseColor(10), 0);
    EXPECT_TRUE(palette.isDirty());
    EXPECT_EQ(palette.releaseColor(10), 0);
    EXPECT_EQ(palette.getUseCount(10), 0);
    EXPECT_EQ(palette.releaseColorValue(0xABCDEF), 0); // not in the palette
}

TEST(Palette, AFullPaletteAnswersTheNearestColourInUseWithoutCountingIt)
{
    UPalette palette;
    for (uint32_t i = 10; i <= 245; ++i)
        palette.setColor(i * 0x010101u, i); // greys, each used once
    palette.setEntry(0xFF0000, 0, 1);
    const int32_t nearest = palette.findOrAddColor(0xF00A0A);
    EXPECT_EQ(nearest, 0);
    EXPECT_EQ(palette.getUseCount(0), 1);
    // The nearest grey, by the sum of the channel differences.
    EXPECT_EQ(palette.findOrAddColor(0x7F7F80), 127);
    EXPECT_EQ(palette.getUseCount(127), 1);
}

TEST(Palette, IndicesOutsideThePaletteAnswerZeroAndChangeNothing)
{
    UPalette palette;
    EXPECT_EQ(palette.getColor(300), 0u);
    EXPECT_EQ(palette.retainColor(300), 0);
    EXPECT_EQ(palette.releaseColor(300), 0);
    EXPECT_EQ(palette.getUseCount(300), 0);
    EXPECT_EQ(palette.setColor(0x112233, 300), 0);
    palette.setEntry(0x112233, 300, 5);
    EXPECT_EQ(palette.findColor(0x112233), -1);
}

TEST(Palette, EmptyOrOversizedPalettesHaveNoEntries)
{
    for (uint32_t entries : {0u, 257u}) {
        UPalette palette(entries);
        EXPECT_FALSE(palette.isValid()) << entries;
        EXPECT_FALSE(palette.initialize());
        EXPECT_EQ(palette.count(), 0u);
        EXPECT_EQ(palette.getHandle(), nullptr);
        EXPECT_EQ(palette.findOrAddColor(0x102030), 0);
    }
}

TEST(Palette, ACopyHasItsOwnEntries)
{
    UPalette palette(16);
    palette.findOrAddColor(0x445566);
    std::unique_ptr<UPalette> copy(static_cast<UPalette*>(palette.clone()));
    copy->releaseColor(10);
    copy->setColor(0x000001, 11);
    EXPECT_EQ(palette.getUseCount(10), 1);
    EXPECT_EQ(palette.getColor(11), UAbstractPalette::kUnset);
    EXPECT_EQ(copy->getColor(10), 0x445566u);
    EXPECT_TRUE(copy->isDirty());
}

TEST(Palette, TheRgbPaletteIsTheIdentity)
{
    URgbPalette rgb;
    EXPECT_EQ(rgb.findOrAddColor(0xABCDEF), 0xABCDEF);
    EXPECT_EQ(rgb.findColor(0x000001), 1);
    EXPECT_EQ(rgb.getColor(0x7F0000), 0x7F0000u);
    EXPECT_EQ(rgb.count(), 1u << 24);
    EXPECT_EQ(rgb.getHandle(), nullptr);
    EXPECT_EQ(rgb.releaseColor(5), 1);
}

TEST(Palette, ADibPaletteHoldsFixedEntries)
{
    UDibPalette table(16);
    table.storeColor(3, 0x00FF00);
    table.storeColor(7, 0x00FF00);
    table.storeColor(16, 0xFFFFFF); // outside: ignored
    EXPECT_EQ(table.findColor(0x00FF00), 3);
    EXPECT_EQ(table.getColor(16), 0u);
    EXPECT_EQ(table.countUsed(), 16);
    EXPECT_EQ(table.findOrAddColor(0x123456), -1);
    UColor color;
    EXPECT_TRUE(table.toColor(7, color));
    EXPECT_EQ(color.getRGB(), 0x00FF00u);
    EXPECT_FALSE(table.toColor(16, color));
    EXPECT_EQ(UDibPalette(1000).count(), 256u);
}

TEST(Palette, ThePalettesAreRegisteredAndOnlyTheConcreteOnesCreatable)
{
    FClassRegistry* registry = FClassRegistry::get();
    EXPECT_EQ(registry->createObject("UAbstractPalette"), nullptr);
    ASSERT_NE(registry->find("UAbstractPalette"), nullptr);
    for (const char* name : {"UPalette", "URgbPalette", "UDibPalette"}) {
        std::unique_ptr<CmObject> made(registry->createObject(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->isKindOf("UAbstractPalette"));
        EXPECT_EQ(static_cast<UAbstractPalette*>(made.get())->count(), std::string(name) == "URgbPalette" ? 1u << 24 : 256u);
    }
}

} // namespace
