// Font descriptions and the font list: order and equality by face name, the stored form, lookups by
// name with their fallbacks, the table of fonts in use, menus and the installed families.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ufontdesc.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "support/classtesting.h"

namespace {

struct ListDeleter {
    void operator()(UFontList* list) const { delete list; }
};
using ListPtr = std::unique_ptr<UFontList, ListDeleter>;

ListPtr makeList()
{
    return ListPtr(UFontList::createForFaces({"Times", "arial", "Arial", "Courier", "Arial Narrow"}, "Arial"));
}

} // namespace

TEST(UFontDesc, OrderedAndEqualByFaceNameByteForByte)
{
    UFontDesc upper("Arial", 0), lower("arial", 0), same("Arial", 0x22);
    EXPECT_FALSE(upper.isEqual(&lower));
    EXPECT_TRUE(upper.isEqual(&same));
    EXPECT_EQ(upper.compare(&lower), -1); // the capital letter sorts first
    EXPECT_EQ(lower.compare(&upper), 1);
    EXPECT_EQ(upper.compare(&same), 0);
    UFont plain(0, "Arial", 12, 0, 0, 1.0f);
    EXPECT_TRUE(upper.isEqual(&plain)); // any font with that face
    FMemoryStream notAFont;
    EXPECT_FALSE(upper.isEqual(&notAFont));
    EXPECT_EQ(upper.compare(&notAFont), -1);
    if (CmObject* made = classtesting::makeByName("UFontDesc", "UFont"))
        made->release();
}

TEST(UFontDesc, StoredFormAndClonesKeepTheirOwnFace)
{
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        UFontDesc font("Liberation Mono", 0x0031);
        ASSERT_TRUE(font.writeTo(out));
        UFontDesc unnamed;
        ASSERT_TRUE(unnamed.writeTo(out));
    }
    stream.rewind();
    FObjectArchive in(&stream, false);
    UFontDesc read, empty("Old", 7);
    ASSERT_TRUE(read.readFrom(in));
    EXPECT_STREQ(read.faceName, "Liberation Mono");
    EXPECT_EQ(read.faceCode, 0x0031);
    ASSERT_TRUE(empty.readFrom(in));
    ASSERT_NE(empty.faceName, nullptr); // the empty text, never no face
    EXPECT_STREQ(empty.faceName, "");

    auto* original = new UFontDesc("Courier", 0x30);
    CmObject* copy = original->clone();
    original->release();
    EXPECT_STREQ(static_cast<UFontDesc*>(copy)->faceName, "Courier");
    copy->release();
}

TEST(UFontList, FindsFacesByNameAndFallsBack)
{
    ListPtr list = makeList();
    ASSERT_EQ(list->getInstalledFonts().size(), 5u);
    EXPECT_STREQ(list->getInstalledFonts().front()->faceName, "Arial"); // sorted, capitals first
    EXPECT_STREQ(list->findFont("Courier")->faceName, "Courier");
    // Not installed, but holding installed faces: the first of them in sorted order.
    EXPECT_STREQ(list->findFont("Times Bold Courier")->faceName, "Courier");
    EXPECT_EQ(list->findFont("Helvetica"), nullptr);
    EXPECT_EQ(list->indexOfName("Helvetica"), 0);
    EXPECT_EQ(list->indexOfName("Times"), 3);
    EXPECT_STREQ(list->getDefaultFont()->faceName, "Arial");
}

TEST(UFontList, UsedFontsAreNumberedOnce)
{
    ListPtr list = makeList();
    EXPECT_EQ(list->useFontNamed("Times"), 0);
    EXPECT_EQ(list->useFontNamed("Times"), 0);
    EXPECT_EQ(list->countUsedFonts(), 1);
    // A face that is not installed uses the default font.
    EXPECT_EQ(list->useFontNamed("Helvetica"), 1);
    EXPECT_TRUE(list->isUsedFontNamed(1, "Arial"));
    EXPECT_EQ(list->useFontNamed("Arial"), 1);
    EXPECT_EQ(list->getFontAt(2), nullptr);
    EXPECT_EQ(list->getFontAt(-1), nullptr);
    EXPECT_TRUE(list->clearUsedFonts());
    EXPECT_EQ(list->countUsedFonts(), 0);
    EXPECT_EQ(list->findFont("Times")->faceName, list->getInstalledFonts()[3]->faceName); // still installed

    // Without any default there is nothing to refer to.
    ListPtr bare(UFontList::createForFaces({"Times"}, nullptr));
    EXPECT_EQ(bare->useFontNamed("Helvetica"), -1);
    EXPECT_EQ(bare->countUsedFonts(), 0);
}

TEST(UFontList, MenusAndTextFontCommands)
{
    ListPtr list = makeList();
    auto* menu = new UMenu("Fonts");
    FMemoryStream receiver;
    ASSERT_TRUE(list->fillMenu(menu, &receiver));
    ASSERT_EQ(menu->countItems(), 5);
    EXPECT_STREQ(menu->getItem(3)->getText().getText(), "Times"); // in sorted order, numbered from 0
    EXPECT_EQ(menu->getItem(3)->getTag(), 3);
    menu->release();

    GAction command;
    command.setCategory("Text Font");
    command.setName("Courier");
    EXPECT_STREQ(list->findCommandFont(&command)->faceName, "Courier");
    command.setCategory("Edit");
    EXPECT_EQ(list->findCommandFont(&command), nullptr);
}

TEST(UFontList, InstalledFamiliesWithTheDefaultFace)
{
    UFontList* list = getFontList();
    ASSERT_FALSE(list->getInstalledFonts().empty());
    ASSERT_NE(list->findFont("Liberation Sans"), nullptr); // the build's fonts are installed
    // The default face is installed "Arial" or what stands for it.
    ASSERT_NE(list->getDefaultFont(), nullptr);
    const int32_t used = list->useFontNamed("No Such Face 12345");
    EXPECT_EQ(list->getFontAt(static_cast<int16_t>(used)), list->getDefaultFont());
    list->clearUsedFonts();
    for (size_t i = 1; i < list->getInstalledFonts().size(); ++i)
        EXPECT_LT(list->getInstalledFonts()[i - 1]->compare(list->getInstalledFonts()[i]), 1);
}
