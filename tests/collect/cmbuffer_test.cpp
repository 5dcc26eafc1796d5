// The byte buffer: growth by the grow step, appends, moves, equality, detaching and its archive
// record, also from damaged data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "collect/cmbuffer.h"
#include "frame/base/cmcstring.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

std::string filled(const CmBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.getData()), buffer.getLength());
}

TEST(CmBuffer, AppendsGrowByNeedPlusStep)
{
    CmBuffer bytes;
    ASSERT_TRUE(bytes.appendByte('x'));
    EXPECT_EQ(bytes.getSize(), 4096u);
    EXPECT_EQ(bytes.getLength(), 1u);

    CmBuffer block;
    ASSERT_TRUE(block.append("0123456789", 10));
    EXPECT_EQ(block.getSize(), 4106u);
    // Filling up to the size grows nothing; one more byte grows by the step once.
    for (uint32_t i = block.getLength(); i < block.getSize(); ++i)
        ASSERT_TRUE(block.appendByte('.'));
    EXPECT_EQ(block.getSize(), 4106u);
    ASSERT_TRUE(block.appendByte('!'));
    EXPECT_EQ(block.getSize(), 4106u + 4096u);
    EXPECT_EQ(block.getLength(), 4107u);
    EXPECT_EQ(filled(block).substr(0, 10), "0123456789");

    EXPECT_FALSE(block.append(nullptr, 3));
    EXPECT_FALSE(block.appendText(nullptr));
}

TEST(CmBuffer, FixedBufferRefusesToGrowAndStaysUnchanged)
{
    CmBuffer buffer(2, 'a');
    buffer.setGrowStep(0);
    ASSERT_TRUE(buffer.appendByte('x'));
    ASSERT_TRUE(buffer.appendByte('y'));
    EXPECT_FALSE(buffer.appendByte('z'));
    EXPECT_EQ(filled(buffer), "xy");
    // append still makes room for exactly what it needs.
    ASSERT_TRUE(buffer.append("zz", 2));
    EXPECT_EQ(buffer.getSize(), 4u);
}

TEST(CmBuffer, TextsAndStrings)
{
    CmBuffer buffer;
    ASSERT_TRUE(buffer.appendText("ab"));
    ASSERT_TRUE(buffer.appendString(CmCString("cd")));
    ASSERT_TRUE(buffer.appendString(CmCString()));
    ASSERT_TRUE(buffer.appendCString(CmCString("e")));
    ASSERT_TRUE(buffer.appendCString(CmCString()));
    EXPECT_EQ(filled(buffer), std::string("abcde\0\0", 7));
}

TEST(CmBuffer, SizeAndLength)
{
    CmBuffer buffer(8, 0);
    EXPECT_FALSE(buffer.setLength(9));
    ASSERT_TRUE(buffer.setLength(8));
    buffer.setSize(3);
    EXPECT_EQ(buffer.getLength(), 3u);
    buffer.reserve(2); // smaller: nothing
    EXPECT_EQ(buffer.getSize(), 3u);

    buffer.fill('a');
    buffer.resize(5, 'b', false);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), 5), "aaabb");
    buffer.resize(6, 'c', true);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), 6), "cccccc");
    buffer.clear();
    EXPECT_EQ(buffer.getLength(), 0u);
    EXPECT_EQ(buffer.getSize(), 6u);
    buffer.setSize(0);
    EXPECT_EQ(buffer.getData(), nullptr);
}

TEST(CmBuffer, InsertSpaceAndMove)
{
    CmBuffer buffer;
    buffer.setGrowStep(0);
    ASSERT_TRUE(buffer.append("abcd", 4));
    buffer.insertSpace(2);
    EXPECT_EQ(buffer.getLength(), 6u);
    EXPECT_EQ(filled(buffer), std::string("\0\0abcd", 6));

    // Overlapping moves keep the source bytes; a move past the end grows the block.
    ASSERT_TRUE(buffer.move(2, 0, 4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), 6), "abcdcd");
    ASSERT_TRUE(buffer.move(0, 5, 3));
    EXPECT_EQ(buffer.getSize(), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), 8), "abcdcabc");
    EXPECT_EQ(buffer.getLength(), 6u);
    EXPECT_FALSE(buffer.move(0, 1, 0));
    EXPECT_FALSE(buffer.move(6, 0, 3));
}

TEST(CmBuffer, AtGivesAZeroByteOutOfRange)
{
    CmBuffer buffer("xyz", 3);
    EXPECT_EQ(*buffer.at(2), 'z');
    uint8_t* outside = buffer.at(3);
    EXPECT_EQ(*outside, 0);
    *outside = 7;
    EXPECT_EQ(*buffer.at(100), 0); // reset on each call
}

TEST(CmBuffer, EqualityIgnoresLengthButNotSize)
{
    CmBuffer a("abc", 3), b("abc", 3), c("abcd", 4);
    ASSERT_TRUE(a.setLength(1));
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.equals(c));
    CmObject plain;
    EXPECT_FALSE(a.isEqual(&plain));

    CmBuffer copy(a);
    EXPECT_TRUE(copy.equals(a));
    EXPECT_EQ(copy.getLength(), 1u);
    copy = c;
    EXPECT_TRUE(copy.equals(c));
    copy = copy;
    EXPECT_TRUE(copy.equals(c));
}

TEST(CmBuffer, DetachHandsOverTheBlock)
{
    CmBuffer empty;
    EXPECT_EQ(empty.detach(), nullptr);
    CmBuffer buffer("hi", 2);
    void* block = buffer.detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "hi", 2), 0);
    EXPECT_EQ(buffer.getSize(), 0u);
    EXPECT_EQ(buffer.getData(), nullptr);
    std::free(block);
}

TEST(CmBuffer, ArchiveRecordRoundTripsInBothByteOrders)
{
    for (int16_t swap : {0, 1}) {
        CmBuffer buffer("abcdef", 6);
        ASSERT_TRUE(buffer.setLength(4));
        FMemoryStream stream;
        stream.swapBytes = swap;
        {
            FObjectArchive out(&stream, true);
            ASSERT_TRUE(buffer.writeTo(out));
        }
        const uint8_t size0 = swap ? 0 : 6;
        EXPECT_EQ(static_cast<uint8_t>(stream.getBuffer()[0]), size0);
        EXPECT_EQ(stream.getSize(), 14);
        stream.rewind();
        FObjectArchive in(&stream, false);
        CmBuffer back;
        ASSERT_TRUE(back.readFrom(in));
        EXPECT_TRUE(back.equals(buffer));
        EXPECT_EQ(back.getLength(), 4u);
    }
}

TEST(CmBuffer, DamagedRecordsFailWithoutChangingTheBuffer)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"huge size", std::string("\xFF\xFF\xFF\x7F\x00\x00\x00\x00", 8)},
        {"size beyond the data", std::string("\x10\x00\x00\x00\x01\x00\x00\x00" "abc", 11)},
        {"length above size", std::string("\x02\x00\x00\x00\x03\x00\x00\x00" "ab", 10)},
        {"cut in the header", std::string("\x02\x00\x00", 3)},
    };
    for (const Case& c : cases) {
        FMemoryStream stream(c.bytes.data(), int64_t(c.bytes.size()));
        FObjectArchive in(&stream, false);
        CmBuffer buffer("keep", 4);
        EXPECT_FALSE(buffer.readFrom(in)) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.getData()), buffer.getSize()), "keep") << c.what;
    }
}

} // namespace
