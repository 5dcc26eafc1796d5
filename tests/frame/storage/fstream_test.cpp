// Typed stream values: byte layouts in both byte orders, short reads, strings, lines and copying.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/storage/fmemorystream.h"

namespace {

std::vector<uint8_t> streamBytesOf(const FMemoryStream& stream)
{
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getBuffer());
    return std::vector<uint8_t>(data, data + stream.getSize());
}

struct LayoutCase {
    const char* name;
    void (*write)(FStream&);
    std::vector<uint8_t> plain;
    std::vector<uint8_t> swapped;
};

} // namespace

TEST(FStream, ByteLayoutsInBothOrders)
{
    const LayoutCase cases[] = {
        {"int32 1", [](FStream& s) { EXPECT_TRUE(s.writeInt32(1)); }, {1, 0, 0, 0}, {0, 0, 0, 1}},
        {"int16 0x0102", [](FStream& s) { EXPECT_TRUE(s.writeInt16(0x0102)); }, {2, 1}, {1, 2}},
        {"int64", [](FStream& s) { EXPECT_TRUE(s.writeInt64(0x0102030405060708)); }, {8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"double 1.0", [](FStream& s) { EXPECT_TRUE(s.writeDouble(1.0)); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"float 1.0", [](FStream& s) { EXPECT_TRUE(s.writeFloat(1.0f)); }, {0, 0, 0x80, 0x3F}, {0x3F, 0x80, 0, 0}},
        {"bool true", [](FStream& s) { EXPECT_TRUE(s.writeBool(true)); }, {1, 0}, {0, 1}},
        {"int8", [](FStream& s) { EXPECT_TRUE(s.writeInt8(-2)); }, {0xFE}, {0xFE}},
        {"bytes", [](FStream& s) { EXPECT_TRUE(s.writeBytes("ab", 2)); }, {'a', 'b'}, {'a', 'b'}},
        {"string abc", [](FStream& s) { EXPECT_TRUE(s.writeString("abc")); }, {4, 0, 0, 0, 'a', 'b', 'c', 0}, {0, 0, 0, 4, 'a', 'b', 'c', 0}},
        {"null string", [](FStream& s) { EXPECT_TRUE(s.writeString(nullptr)); }, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"empty string", [](FStream& s) { EXPECT_TRUE(s.writeString("")); }, {1, 0, 0, 0, 0}, {0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        for (int swap = 0; swap < 2; ++swap) {
            FMemoryStream stream;
            stream.swapBytes = static_cast<int16_t>(swap);
            c.write(stream);
            EXPECT_EQ(streamBytesOf(stream), swap ? c.swapped : c.plain) << c.name << (swap ? " swapped" : "");
        }
    }
}

TEST(FStream, ValuesRoundTripInBothOrders)
{
    for (int16_t swap : {0, 1}) {
        FMemoryStream stream;
        stream.swapBytes = swap;
        EXPECT_TRUE(stream.writeInt16(-12345));
        EXPECT_TRUE(stream.writeUInt32(0xDEADBEEF));
        EXPECT_TRUE(stream.writeInt64(-1234567890123LL));
        EXPECT_TRUE(stream.writeDouble(-2.5));
        EXPECT_TRUE(stream.writeFloat(0.25f));
        EXPECT_TRUE(stream.writeBool(false));
        const int32_t longs[3] = {1, -2, 3};
        EXPECT_TRUE(stream.writeLongArray(longs, 3));
        stream.rewind();

        int16_t i16 = 0;
        uint32_t u32 = 0;
        int64_t i64 = 0;
        double d = 0;
        float f = 0;
        bool b = true;
        int32_t back[3] = {};
        ASSERT_TRUE(stream.readInt16(&i16) && stream.readUInt32(&u32) && stream.readInt64(&i64));
        ASSERT_TRUE(stream.readDouble(&d) && stream.readFloat(&f) && stream.readBool(&b));
        ASSERT_TRUE(stream.readLongArray(back, 3));
        EXPECT_EQ(i16, -12345);
        EXPECT_EQ(u32, 0xDEADBEEFu);
        EXPECT_EQ(i64, -1234567890123LL);
        EXPECT_EQ(d, -2.5);
        EXPECT_EQ(f, 0.25f);
        EXPECT_FALSE(b);
        EXPECT_EQ(back[2], 3);
    }
}

TEST(FStream, ShortReadsFailAndKeepOrClearTheVariable)
{
    const uint8_t twoBytes[2] = {0x00, 0x02};
    FMemoryStream boolStream(twoBytes, 2);
    bool b = false;
    EXPECT_TRUE(boolStream.readBool(&b));
    EXPECT_TRUE(b); // 512 is non-zero

    FMemoryStream empty;
    int32_t kept = 7, cleared = 7;
    EXPECT_FALSE(empty.readInt32(&kept));
    EXPECT_EQ(kept, 7);
    EXPECT_FALSE(empty.readLong(&cleared));
    EXPECT_EQ(cleared, 0);
    char buffer[4];
    EXPECT_FALSE(empty.readBytes(buffer, 4));
}

TEST(FStream, StringsReadBackAndBogusLengthsFail)
{
    FMemoryStream stream;
    EXPECT_TRUE(stream.writeString("hello"));
    EXPECT_TRUE(stream.writeString(nullptr));
    EXPECT_TRUE(stream.writeString(""));
    stream.rewind();
    char* text = stream.readNewString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hello");
    delete[] text;
    EXPECT_EQ(stream.readNewString(), nullptr);
    text = stream.readNewString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    delete[] text;

    // A length far beyond the data: fails without allocating it.
    const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0};
    FMemoryStream hugeStream(huge, sizeof huge);
    EXPECT_EQ(hugeStream.readNewString(), nullptr);
    // A length that runs one byte past the data.
    const uint8_t cut[] = {4, 0, 0, 0, 'a', 'b', 'c'};
    FMemoryStream cutStream(cut, sizeof cut);
    EXPECT_EQ(cutStream.readNewString(), nullptr);
    EXPECT_EQ(FStream::getStringSize("abc"), 8);
    EXPECT_EQ(FStream::getStringSize(nullptr), 4);
}

TEST(FStream, ReadLine)
{
    struct Case {
        std::string data;
        int32_t size;
        const char* line;
        int64_t positionAfter;
    };
    const Case cases[] = {
        {"abcdef\n", 4, "abc", 4}, // the fourth character is lost, the rest follows next time
        {"ab\r\ncd", 32, "ab", 4},
        {"ab\ncd", 32, "ab", 3},
        {"last", 32, "last", 4}, // the end of the stream keeps the last character
        {"", 8, "", 0},
    };
    for (const auto& c : cases) {
        FMemoryStream stream(c.data.data(), static_cast<int64_t>(c.data.size()));
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        const int32_t length = stream.readLine(buffer, c.size);
        EXPECT_STREQ(buffer, c.line) << c.data;
        EXPECT_EQ(length, static_cast<int32_t>(std::strlen(c.line))) << c.data;
        EXPECT_EQ(stream.getPosition(), c.positionAfter) << c.data;
    }
}

TEST(FStream, CopyMovesBytesAndFailsOnShortSource)
{
    std::string data = "0123456789abcdefghi"; // 19 bytes: two blocks of 8 and three single bytes
    FMemoryStream source(data.data(), static_cast<int64_t>(data.size()));
    FMemoryStream target;
    EXPECT_TRUE(target.copyFrom(source, 19));
    EXPECT_EQ(std::string(target.getBuffer(), static_cast<size_t>(target.getSize())), data);

    source.rewind();
    FMemoryStream shortTarget;
    EXPECT_FALSE(source.copyTo(shortTarget, 25));
    EXPECT_EQ(shortTarget.getSize(), 16); // whole blocks only, nothing unfilled
}

TEST(FStream, SectionsPatchTheirLength)
{
    FMemoryStream stream;
    FStreamSection section(stream);
    section.beginWrite();
    ASSERT_TRUE(stream.writeInt32(5));
    ASSERT_TRUE(stream.writeInt16(6));
    EXPECT_EQ(section.endWrite(), 6);
    ASSERT_TRUE(stream.writeInt8(9));
    stream.rewind();

    FStreamSection reader(stream);
    EXPECT_EQ(reader.beginRead(), 6);
    reader.skipToEnd();
    int8_t after = 0;
    EXPECT_TRUE(stream.readInt8(&after));
    EXPECT_EQ(after, 9);
}

TEST(FStream, ASectionWithoutItsLengthWordIsReportedAndSkipsNothing)
{
    // A stream that ends inside the length word.
    FMemoryStream cut;
    ASSERT_TRUE(cut.writeInt16(7));
    cut.rewind();
    FStreamSection reader(cut);
    EXPECT_EQ(reader.beginRead(), -1);
    reader.skipToEnd();
    EXPECT_LE(cut.getPosition(), 2);

    // A negative length is no section either.
    FMemoryStream negative;
    ASSERT_TRUE(negative.writeInt32(-8));
    negative.rewind();
    FStreamSection odd(negative);
    EXPECT_EQ(odd.beginRead(), -1);
}
