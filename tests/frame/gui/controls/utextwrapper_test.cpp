// Wrapped text: line breaks for words and for characters, measured sizes, drawing in bands, and
// texts shortened with ".." to a width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/utextlayout.h"
#include "frame/gui/core/drawtestsupport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upoint.h"

namespace {
using Lines = std::vector<std::string>;

int32_t widthOf(const char* text) { return UOffscreen::getTextWidthForFont(UFont(), text); }

Lines wrapped(const char* text, int32_t width) { return UTextWrapper(text, URect(0, 0, width, 10), UFont()).getLines(); }

// Switches the translator's language code for one test.
struct LanguageCode {
    explicit LanguageCode(const char* code) : saved(getLanguage()) { UTranslator::get().setLanguageCode(code); }
    ~LanguageCode() { UTranslator::get().setLanguageCode(saved.c_str()); }
    std::string saved;
};
} // namespace

TEST(TextWrapper, WordsBreakAtSpacesAndLineBreaks)
{
    const struct {
        const char* text;
        const char* widthOf; // the width to fit is this text's width
        Lines lines;
    } cases[] = {
        {"one two three", "one two", {"one two", "three"}},
        {"a verylongword b", "a b", {"a", "verylongword", "b"}},
        {"a\n\n\tb", "a", {"a", "b"}},
        {"abc def\r\nghi", "abc def ghi", {"abc def", "ghi"}},
        {"aaa bbb ccc\nd", "aaa bbb", {"aaa bbb", "ccc", "d"}}, // a line break never lets a line overflow
        {"", "a", {}},
        {"\n\n", "a", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapped(c.text, widthOf(c.widthOf)), c.lines) << c.text;
    EXPECT_TRUE(wrapped(nullptr, 100).empty());
}

TEST(TextWrapper, JapaneseBreaksBetweenCharactersAndKeepsThemWhole)
{
    LanguageCode japanese("jp");
    ASSERT_TRUE(isLanguage("jp"));
    const std::string text = "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88"; // four kana
    const Lines lines = wrapped(text.c_str(), widthOf("\xe3\x81\x82\xe3\x81\x84"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], text.substr(0, 6));
    EXPECT_EQ(lines[1], text.substr(6));
    // A character wider than the line still takes one line; spaces are ordinary characters.
    EXPECT_EQ(wrapped("ab", 1), (Lines{"a", "b"}));
    EXPECT_EQ(wrapped("a b", widthOf("a b")), (Lines{"a b"}));
    CmCString name("LongFileName.txt");
    DrawCanvas canvas(10, 10);
    EXPECT_FALSE(shortenText(*canvas.device, name, URect(0, 0, 5, 10)));
}

TEST(TextWrapper, SizesComeFromTheFirstLine)
{
    UFont font;
    UPoint size;
    ASSERT_TRUE(getWrappedTextSize("abc", font, size));
    URect bounds;
    UOffscreen::getTextBoundsForFont(font, "abc", bounds);
    const int32_t lineHeight = bounds.getHeight() + 1;
    EXPECT_EQ(size.x, widthOf("abc"));
    EXPECT_EQ(size.y, lineHeight);
    EXPECT_TRUE(getWrappedTextSize("a long line\nx", font, size));
    EXPECT_EQ(size.x, widthOf("a long line"));
    EXPECT_EQ(size.y, 2 * lineHeight);
    EXPECT_FALSE(getWrappedTextSize("", font, size));
    EXPECT_EQ(getWrappedTextHeight("one two three", widthOf("one two"), font), 2 * lineHeight);
    EXPECT_EQ(getWrappedTextHeight("\t", 50, font), 0);

    // Drawn in bands of one line height from the rectangle's top, with the horizontal alignment.
    struct Recorder : UOffscreen {
        using UOffscreen::UOffscreen;
        using UOffscreen::drawText;
        void drawText(const char* text, const URect& box, int align, int inset) override
        {
            drawn.push_back({text, box, align});
            UOffscreen::drawText(text, box, align, inset);
        }
        struct Call {
            std::string text;
            URect box;
            int align;
        };
        std::vector<Call> drawn;
    };
    FRef<UBitmap> bitmap = FRef<UBitmap>::adopt(new UBitmap(UPoint(120, 60)));
    FRef<Recorder> device = FRef<Recorder>::adopt(new Recorder(bitmap.get()));
    EXPECT_EQ(drawWrappedText(*device, "abc\nabc", URect(10, 5, 110, 55), font, 0x12), 2 * lineHeight);
    ASSERT_EQ(device->drawn.size(), 2u);
    EXPECT_TRUE(device->drawn[0].box.isEqual(URect(10, 5, 110, 5 + lineHeight)));
    EXPECT_TRUE(device->drawn[1].box.isEqual(URect(10, 5 + lineHeight, 110, 5 + 2 * lineHeight)));
    EXPECT_EQ(device->drawn[1].align, 2);
}

TEST(TextWrapper, ShortenedTextsKeepTheirStartAndLastTwoCharacters)
{
    DrawCanvas canvas(10, 10);
    UOffscreen& device = *canvas.device;
    const auto shorten = [&](const char* text, int32_t width, bool& result) {
        CmCString out(text);
        result = shortenText(device, out, URect(0, 0, width, 10));
        return std::string(out.getText());
    };
    bool result = false;
    // Seven characters or fewer are never shortened; a text that fits stays.
    EXPECT_EQ(shorten("abcdefg", 1, result), "abcdefg");
    EXPECT_FALSE(result);
    EXPECT_EQ(shorten("abcdefgh", 1000, result), "abcdefgh");
    EXPECT_TRUE(result);
    // The longest form that fits: start, "..", the last two characters.
    const std::string name = "Recording Take 12";
    EXPECT_EQ(shorten(name.c_str(), device.getTextWidth("Recordi..12") + 1, result), "Recordi..12");
    EXPECT_TRUE(result);
    // The shortest form has three characters at the start; nothing fits: unchanged and true.
    EXPECT_EQ(shorten("abcdefgh", device.getTextWidth("abc..gh") + 1, result), "abc..gh");
    EXPECT_EQ(shorten("abcdefgh", 2, result), "abcdefgh");
    EXPECT_TRUE(result);
    // Too long to shorten: unchanged and false.
    EXPECT_EQ(shorten(std::string(251, 'x').c_str(), 20, result), std::string(251, 'x'));
    EXPECT_FALSE(result);
    // Multi-byte characters are counted and cut whole.
    const std::string umlauts = "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6"; // eight
    const std::string shortest = "\xc3\xa4\xc3\xb6\xc3\xbc..\xc3\xa4\xc3\xb6";
    EXPECT_EQ(shorten(umlauts.c_str(), device.getTextWidth(shortest.c_str()) + 1, result), shortest);
}
