// CmCString in and out: the stream form (byte layout in both orders, limits, short reads), the
// archive form, formatting in the C locale and translated texts.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fmemorystream.h"
#include "support/missingtool.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes cmcstringioBytesOf(const FMemoryStream& stream)
{
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getBuffer());
    return Bytes(data, data + stream.getSize());
}

// Only the stream matters to the string's archive form; the object slots are never used.
class StreamOnlyArchive : public FArchive {
public:
    StreamOnlyArchive(FStream* stream, bool writing) : FArchive(stream, writing) {}
    bool writeObject(CmObject*, bool) override { return false; }
    CmObject* readObject(const char*, bool) override { return nullptr; }
    bool writeString(const CmCString&) override { return false; }
    bool writeEmbedded(CmObject&) override { return false; }
    bool readString(CmCString&) override { return false; }
    bool readEmbedded(CmObject&) override { return false; }
};

} // namespace

TEST(CmCStringStream, LayoutInBothByteOrdersAndRoundTrip)
{
    struct Case {
        CmCString value;
        int16_t swap;
        Bytes expected;
    };
    const Case cases[] = {
        {CmCString("abc"), 0, {4, 0, 0, 0, 'a', 'b', 'c', 0}},
        {CmCString("abc"), 1, {0, 0, 0, 4, 'a', 'b', 'c', 0}},
        {CmCString(), 0, {0, 0, 0, 0}},
        {CmCString(), 1, {0, 0, 0, 0}},
        {CmCString("\xC3\xA9"), 1, {0, 0, 0, 3, 0xC3, 0xA9, 0}},
    };
    for (const Case& c : cases) {
        FMemoryStream stream;
        stream.swapBytes = c.swap;
        ASSERT_TRUE(c.value.write(stream));
        EXPECT_EQ(cmcstringioBytesOf(stream), c.expected) << c.value.getText() << " swap " << c.swap;

        stream.rewind();
        CmCString back("old");
        ASSERT_TRUE(back.read(stream));
        EXPECT_EQ(back.compare(c.value), 0);
        EXPECT_EQ(back.getBuffer() == nullptr, c.value.getBuffer() == nullptr);
    }
}

TEST(CmCStringStream, StoredEmptyTextKeepsItsBlock)
{
    const uint8_t data[] = {1, 0, 0, 0, 0};
    FMemoryStream stream(data, sizeof data);
    CmCString s("old");
    ASSERT_TRUE(s.read(stream));
    ASSERT_NE(s.getBuffer(), nullptr); // the one way to hold an empty text in a block
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.compare(CmCString()), 0);
}

TEST(CmCStringStream, LengthLimitAndShortReadsLeaveTheOldText)
{
    // 10,000 bytes with the terminator is the largest stored text.
    std::string longest(9999, 'x');
    FMemoryStream stream;
    ASSERT_TRUE(CmCString(longest.c_str()).write(stream));
    stream.rewind();
    CmCString s;
    ASSERT_TRUE(s.read(stream));
    EXPECT_EQ(s.getLength(), 9999);

    struct Case {
        const char* name;
        Bytes data;
        int64_t positionAfter; // where the stream is left: the text bytes are not consumed on a bad length
    };
    Bytes tooLong = {0x11, 0x27, 0, 0}; // 10,001
    tooLong.resize(4 + 10001, 'y');
    const Case cases[] = {
        {"too long", tooLong, 4},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, 4},
        {"short text", {4, 0, 0, 0, 'a', 'b'}, -1},
        {"promises far more", {0x10, 0x27, 0, 0, 'a', 'b', 'c'}, -1},
        {"short length", {4, 0}, -1},
        {"nothing", {}, -1},
    };
    for (const Case& c : cases) {
        FMemoryStream in(c.data.data(), static_cast<int64_t>(c.data.size()));
        CmCString old("old text");
        EXPECT_FALSE(old.read(in)) << c.name;
        EXPECT_STREQ(old.getText(), "old text") << c.name;
        if (c.positionAfter >= 0) {
            EXPECT_EQ(in.getPosition(), c.positionAfter) << c.name;
        }
    }
}

TEST(CmCStringStream, ArchiveFormIsTheStreamForm)
{
    FMemoryStream stream;
    StreamOnlyArchive writer(&stream, true);
    ASSERT_TRUE(CmCString("name").writeTo(writer));
    ASSERT_TRUE(CmCString().writeTo(writer));
    EXPECT_EQ(cmcstringioBytesOf(stream), (Bytes{5, 0, 0, 0, 'n', 'a', 'm', 'e', 0, 0, 0, 0, 0}));

    stream.rewind();
    StreamOnlyArchive reader(&stream, false);
    CmCString first;
    CmCString second("x");
    ASSERT_TRUE(first.readFrom(reader));
    ASSERT_TRUE(second.readFrom(reader));
    EXPECT_STREQ(first.getText(), "name");
    EXPECT_EQ(second.getBuffer(), nullptr);
    EXPECT_FALSE(first.readFrom(reader)); // the stream has ended
    EXPECT_STREQ(first.getText(), "name");

    StreamOnlyArchive noStream(nullptr, false);
    EXPECT_FALSE(first.readFrom(noStream));
    EXPECT_FALSE(first.writeTo(noStream));
}

TEST(CmCStringFormat, FormatsIntoTheString)
{
    CmCString s("old");
    s.format("%s=%d, %05.2f, %lld, %x", "n", -42, 3.14159, static_cast<long long>(INT64_MIN), 255u);
    EXPECT_STREQ(s.getText(), "n=-42, 03.14, -9223372036854775808, ff");
    s.format("%s", "");
    EXPECT_EQ(s.getBuffer(), nullptr);
    s.assign("self");
    s.format("[%s]", s.getText()); // its own text as an argument
    EXPECT_STREQ(s.getText(), "[self]");
}

TEST(CmCStringFormat, LongResultsStopAtACharacterBoundary)
{
    CmCString s;
    std::string ascii(2000, 'a');
    s.format("%s", ascii.c_str());
    EXPECT_EQ(s.getLength(), 1023);

    // Two-byte characters after one or two ASCII bytes: byte 1023 falls after or inside a character.
    struct Case {
        const char* prefix;
        int32_t expected;
    };
    for (const Case& c : {Case{"a", 1023}, Case{"ab", 1022}, Case{"\xE2\x82\xAC", 1023}}) {
        std::string wide = c.prefix;
        for (int i = 0; i < 600; ++i)
            wide += "\xC3\xA9";
        s.format("%s", wide.c_str());
        EXPECT_EQ(s.getLength(), c.expected) << c.prefix;
    }
    std::string euros;
    for (int i = 0; i < 400; ++i)
        euros += "\xE2\x82\xAC"; // after the "x", the 341st would need byte 1023
    s.format("x%s", euros.c_str());
    EXPECT_EQ(s.getLength(), 1021);
}

TEST(CmCStringFormat, NumbersUseTheCLocaleWhateverTheUserChose)
{
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen)
        SKIP_FOR_MISSING_TOOL() << "no locale with a decimal comma is installed";
    char native[32];
    std::snprintf(native, sizeof native, "%.2f", 1.5);
    CmCString s;
    s.format("%.2f %g %d", 1.5, 0.25, 1000000);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_STREQ(native, "1,50") << chosen; // the locale really changes snprintf
    EXPECT_STREQ(s.getText(), "1.50 0.25 1000000");
}

TEST(CmCStringTranslation, AssignTranslatedUsesTheActiveTable)
{
    static UTranslatableString greeting("Greeting for the string test");
    static UTranslatableString untranslated("No translation for this one");
    UTranslator::get().addTranslation("Greeting for the string test", "Gruss");
    CmCString s;
    s.assignTranslated(greeting);
    EXPECT_STREQ(s.getText(), "Gruss");
    s.assignTranslated(untranslated);
    EXPECT_STREQ(s.getText(), "No translation for this one");
}
