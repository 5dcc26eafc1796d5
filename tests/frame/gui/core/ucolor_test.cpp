// Colours, pens and fonts: the standard table, text forms, colour models, stored forms and the
// platform font description.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/base/utranslator.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/upen.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/values/ucolor.h"

namespace {

std::string format(const UColor& c)
{
    char text[16];
    UColor::formatText(c, text, sizeof text);
    return text;
}

TEST(UColorTest, StandardTableAndConversions)
{
    EXPECT_EQ(UColor(0).getRGB(), 0x000000u);
    EXPECT_EQ(UColor(10).getRGB(), 0x6E6E6Eu);
    EXPECT_EQ(UColor(17).getRGB(), 0x005A00u);
    EXPECT_EQ(UColor(32).getRGB(), 0x464646u);
    EXPECT_EQ(UColor(12).toCOLORREF(), 0x000000FFu);
    EXPECT_STREQ(UColor::getColorName(30), "Gold");
    EXPECT_STREQ(UColor::getColorName(33), "Unknown Color");
    EXPECT_STREQ(UColor::getColorName(-1), "Unknown Color");
    EXPECT_EQ(UColor(99).getRGB(), 0u); // outside the table: black, nothing read beyond it

    UColor rel;
    rel.setFromTable(0x02336699);
    EXPECT_EQ(rel.index, -2);
    EXPECT_EQ(rel.getRGB(), 0x996633u);
    EXPECT_EQ(rel.toCOLORREF(), 0x02336699u);
    UColor pal;
    pal.setFromTable(0x01000007);
    EXPECT_EQ(pal.index, 7);
    EXPECT_EQ(pal.toCOLORREF(), 0x01000007u);

    const UColor mid(UColor(0), UColor(1), 0.5f);
    EXPECT_EQ(mid.red, 0x7F80);
    EXPECT_EQ(mid.green, 0x7F80);
    EXPECT_EQ(mid.blue, 0x7F80);

    UColor a, b;
    a.setFromTable(0x02010203);
    b.setFromTable(0x02010204);
    EXPECT_FALSE(a.isEqual(b));
    EXPECT_TRUE(a.isNotEqual(b));
    pal.red = 5;
    UColor pal2;
    pal2.setFromTable(0x01000007);
    EXPECT_TRUE(pal.isEqual(pal2)); // palette colours compare by index only
}

TEST(UColorTest, TextForms)
{
    struct Case {
        const char* text;
        bool parses;
        unsigned rgb;
    };
    const Case cases[] = {
        {"#3366CC", true, 0x3366CC}, {"#3366C", false, 0},      {"darkgray", true, 0x005A00},
        {"darkgreen", false, 0},     {"Black", false, 0},       {"gold", true, 0xFFCC66},
        {"#zz0000", true, 0x000000},  {"", false, 0},
    };
    for (const Case& c : cases) {
        UColor out(5);
        EXPECT_EQ(UColor::parseText(c.text, out), c.parses) << c.text;
        EXPECT_EQ(out.getRGB(), c.parses ? c.rgb : UColor(5).getRGB()) << c.text;
    }
    UColor exact;
    ASSERT_TRUE(UColor::parseText("#3366CC", exact));
    EXPECT_EQ(exact.red, 0x3300);
    EXPECT_EQ(exact.green, 0x6600);
    EXPECT_EQ(exact.blue, 0xCC00);
    EXPECT_FALSE(UColor::parseText(nullptr, exact));

    EXPECT_EQ(format(UColor(0xFFCC66u)), "gold");
    EXPECT_EQ(format(UColor(0x010203u)), "#010203");
    EXPECT_EQ(format(UColor(17)), "darkgray");
}

TEST(UColorTest, ColourModels)
{
    int h, s, v;
    UColor(12).getHSV(h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 255);
    EXPECT_EQ(v, 255);
    UColor(5).getHSV(h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 200);
    UColor(18).getHSV(h, s, v); // blue: 4/6 of the circle
    EXPECT_EQ(h, 170);

    UColor c;
    c.setHLS(0, 128, 255); // red at half lightness
    EXPECT_EQ(c.getRed8(), 255);
    EXPECT_LE(c.getGreen8(), 1);
    EXPECT_EQ(c.getGreen8(), c.getBlue8());
    EXPECT_EQ(c.index, -1);
    c.setHLS(40, 255, 0);
    EXPECT_EQ(c.getRGB(), 0xFFFFFFu);
    int l;
    UColor(12).getHLS(h, l, s);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(l, 127);
    EXPECT_EQ(s, 255);
    UColor(1).getHLS(h, l, s);
    EXPECT_EQ(l, 255);
    EXPECT_EQ(s, 0);
}

TEST(UColorTest, StoredFormsOfColourAndPen)
{
    FMemoryStream stream;
    UColor color(0x123456u);
    UPen pen(UColor(0xABCDEFu));
    pen.mode = 2;
    pen.style = 1;
    pen.width = 3;
    pen.alpha = 0.5f;
    pen.flag = true;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(color.writeTo(out));
        ASSERT_TRUE(pen.writeTo(out));
    }
    // Red, blue, green in that order.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(stream.getBuffer());
    EXPECT_EQ(bytes[1], 0x12);
    EXPECT_EQ(bytes[3], 0x56);
    EXPECT_EQ(bytes[5], 0x34);
    stream.rewind();
    FObjectArchive in(&stream, false);
    UColor readColor(3);
    readColor.index = 4;
    UPen readPen;
    ASSERT_TRUE(readColor.readFrom(in));
    ASSERT_TRUE(readPen.readFrom(in));
    EXPECT_EQ(readColor.getRGB(), 0x123456u);
    EXPECT_EQ(readColor.index, -1);
    EXPECT_EQ(readPen.color.getRGB(), 0xABCDEFu);
    EXPECT_EQ(readPen.mode, 2);
    EXPECT_EQ(readPen.style, 1);
    EXPECT_EQ(readPen.width, 3);
    EXPECT_FLOAT_EQ(readPen.alpha, 0.5f);
    EXPECT_TRUE(readPen.flag);

    // Cut short: failure reported, nothing half read.
    FMemoryStream shortStream(stream.getBuffer(), 4);
    FObjectArchive cut(&shortStream, false);
    UColor untouched(7);
    EXPECT_FALSE(untouched.readFrom(cut));
    EXPECT_EQ(untouched.getRGB(), UColor(7).getRGB());

    FAttributes attributes;
    ASSERT_TRUE(UColor(0x102030u).store(attributes));
    attributes.removeAll();
    attributes.setInt64("Green", 0x4400);
    UColor restored(0x102030u);
    restored.index = -2;
    EXPECT_TRUE(restored.restore(attributes));
    EXPECT_EQ(restored.getRGB(), 0x104430u); // only the attribute present changes
    EXPECT_EQ(restored.index, -2);

    EXPECT_FALSE(UPen(12).flag);
    EXPECT_EQ(UPen(12).width, 1);
}

TEST(UFontTest, FacesAndDescriptions)
{
    EXPECT_EQ(UFont::findFace("Courier"), 3);
    EXPECT_EQ(UFont::findFace("courier"), -1);
    EXPECT_STREQ(UFont::getFaceNameAt(6), "Quillmark Notation");

    UFont arial(1, 14, UFont::kBold | UFont::kItalic, 0, 1.0f);
    EXPECT_STREQ(arial.getFaceName(), "Arial");
    ULogFont lf;
    arial.toLOGFONT(lf);
    EXPECT_EQ(lf.height, -14);
    EXPECT_EQ(lf.weight, 700);
    EXPECT_EQ(lf.italic, 1);
    EXPECT_EQ(lf.charSet, 0);
    EXPECT_EQ(lf.pitchAndFamily, 0x22);
    EXPECT_EQ(lf.quality, 4);
    EXPECT_STREQ(lf.faceName, "Arial");

    UFont notation(6, 14, 0, 0, 1.0f);
    notation.toLOGFONT(lf);
    EXPECT_EQ(lf.quality, 0);
    EXPECT_EQ(lf.charSet, 2);

    const platform::DrawFont drawn = arial.createHFONT();
    EXPECT_EQ(drawn.family, "Arial");
    EXPECT_EQ(drawn.pixelSize, 14);
    EXPECT_TRUE(drawn.bold && drawn.italic && drawn.antialias);
    EXPECT_FALSE(notation.createHFONT().antialias);
    UFont described(-1, reinterpret_cast<const char*>(&lf), 0, 0, 0, 1.0f); // faceName is a description
    EXPECT_STREQ(described.getFaceName(), "Quillmark Notation");
    EXPECT_EQ(described.createHFONT().family, "Quillmark Notation");

    UFont odd(42, 10, 0, 0, 1.0f);
    EXPECT_STREQ(odd.getFaceName(), "System");

    ULogFont in;
    in.weight = 600;
    in.height = -9;
    in.italic = 1;
    std::memset(in.faceName, 'x', sizeof in.faceName); // no terminator: read safely
    UFont from;
    from.fromLOGFONT(in);
    EXPECT_EQ(from.style, UFont::kItalic);
    EXPECT_EQ(from.size, 9);
    EXPECT_STREQ(from.getFaceName(), "System"); // unknown face falls back to face 0

    UFont copy(arial);
    copy.addStyle(UFont::kUnderline);
    copy.removeStyle(UFont::kBold);
    EXPECT_EQ(copy.style, UFont::kItalic | UFont::kUnderline);
    EXPECT_EQ(copy.faceName, arial.faceName);
}

TEST(UFontTest, JapaneseFaces)
{
    UTranslator::get().setLanguageCode("jp");
    UFont courier(3, 12, 0, 0, 1.0f);
    UFont symbol(5, 12, 0, 0, 1.0f);
    ULogFont lf;
    UFont(1, 12, 0, 0, 1.0f).toLOGFONT(lf);
    UTranslator::get().setLanguageCode("us");
    EXPECT_EQ(static_cast<uint16_t>(courier.faceCode), 0x8031);
    EXPECT_STREQ(courier.faceName, "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9");
    EXPECT_EQ(symbol.faceCode, 0x0250);
    EXPECT_STREQ(symbol.faceName, "Wingdings");
    EXPECT_EQ(lf.charSet, 0x80);
    EXPECT_EQ(lf.pitchAndFamily, 0x31);
}

} // namespace
