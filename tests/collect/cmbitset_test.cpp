// The bit set: growth, single-bit and whole-set operations with spare bits, its archive record in
// both byte orders, damaged records, and its attribute form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "collect/cmbitset.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

TEST(CmBitSet, SetGrowsTheSet)
{
    CmBitSet bits;
    EXPECT_EQ(bits.findFirstSet(), -2);
    bits.set(40);
    EXPECT_EQ(bits.getSize(), 41);
    EXPECT_EQ(bits.getWordCount(), 2);
    EXPECT_TRUE(bits.test(40));
    EXPECT_EQ(bits.countSet(), 1);
    EXPECT_EQ(bits.findFirstSet(), 40);
    EXPECT_EQ(bits.findLastSet(), 40);

    bits.set(-1);
    bits.clear(-5);
    bits.clear(500);
    EXPECT_FALSE(bits.test(-1));
    EXPECT_FALSE(bits.test(41));
    EXPECT_EQ(bits.getSize(), 41);
    bits.set(3);
    EXPECT_EQ(bits.countSet(40), 1);
    EXPECT_EQ(bits.findFirstSet(), 3);
    bits.clear(3);
    EXPECT_FALSE(bits.test(3));
}

TEST(CmBitSet, SpareBitsAreOutsideTheSet)
{
    CmBitSet bits(30);
    bits.setAll();
    bits.setSize(10); // same word count: the words stay, bits 10..31 become spare
    EXPECT_EQ(bits.countSet(), 10);
    EXPECT_EQ(bits.findLastSet(), 9);
    EXPECT_FALSE(bits.isClear());
    for (int bit = 0; bit < 10; ++bit)
        bits.clear(bit);
    EXPECT_TRUE(bits.isClear());

    // equals compares whole words, spare bits included.
    CmBitSet fresh(10);
    EXPECT_FALSE(bits.equals(fresh));
    EXPECT_TRUE(bits.differs(fresh));
    bits.clearAll();
    EXPECT_TRUE(bits.equals(fresh));

    // A new word count copies into zeroed words.
    fresh.set(5);
    fresh.setSize(100);
    EXPECT_TRUE(fresh.test(5));
    EXPECT_EQ(fresh.countSet(), 1);
    fresh.setSize(0);
    EXPECT_EQ(fresh.getWordCount(), 0);
}

TEST(CmBitSet, CopyAndAssignment)
{
    CmBitSet a;
    a.set(70);
    CmBitSet b(a);
    EXPECT_TRUE(b.equals(a));
    CmBitSet c(5);
    c = a;
    EXPECT_TRUE(c.equals(a));
    c = c;
    EXPECT_TRUE(c.test(70));
}

TEST(CmBitSet, ArchiveRecordKeepsWordsLeastSignificantByteFirst)
{
    for (int16_t swap : {0, 1}) {
        CmBitSet bits;
        bits.set(0);
        bits.set(9);
        bits.set(33);
        FMemoryStream stream;
        stream.swapBytes = swap;
        {
            FObjectArchive out(&stream, true);
            ASSERT_TRUE(bits.writeTo(out));
        }
        ASSERT_EQ(stream.getSize(), 12);
        const auto* data = reinterpret_cast<const uint8_t*>(stream.getBuffer());
        EXPECT_EQ(data[swap ? 3 : 0], 34);
        // Words: 0x00000201 and 0x00000002, always low byte first.
        EXPECT_EQ(std::memcmp(data + 4, "\x01\x02\x00\x00\x02\x00\x00\x00", 8), 0);
        EXPECT_EQ(stream.swapBytes, swap);

        stream.rewind();
        FObjectArchive in(&stream, false);
        CmBitSet back(3);
        ASSERT_TRUE(back.readFrom(in));
        EXPECT_TRUE(back.equals(bits));
        EXPECT_EQ(stream.swapBytes, swap);
    }
}

TEST(CmBitSet, ArchiveRecordSpecialCountsAndDamage)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int32_t size; // after the read
    };
    const Case cases[] = {
        {"zero count empties", std::string("\0\0\0\0", 4), true, 0},
        {"negative count keeps the size", std::string("\xFF\xFF\xFF\xFF\xFF\x00\x00\x00", 8), true, 20},
        {"huge count", std::string("\xFF\xFF\xFF\x7F\x01\x00\x00\x00", 8), false, 20},
        {"words cut short", std::string("\x40\x00\x00\x00\x01\x00\x00\x00\x02", 9), false, 20},
        {"no count", std::string("\x40", 1), false, 20},
    };
    for (const Case& c : cases) {
        FMemoryStream stream(c.bytes.data(), int64_t(c.bytes.size()));
        FObjectArchive in(&stream, false);
        CmBitSet bits(20);
        EXPECT_EQ(bits.readFrom(in), c.ok) << c.what;
        EXPECT_EQ(bits.getSize(), c.size) << c.what;
    }
}

TEST(CmBitSet, AttributeForm)
{
    CmBitSet bits;
    bits.set(1);
    bits.set(31);
    bits.set(64);
    FAttributes attributes;
    ASSERT_TRUE(bits.store(attributes));
    EXPECT_EQ(attributes.getInt64Value("Bitsize"), 65);
    EXPECT_EQ(attributes.getBinarySize("Bits"), 12);

    CmBitSet back;
    back.set(200);
    ASSERT_TRUE(back.restore(attributes));
    EXPECT_TRUE(back.equals(bits));

    // A short "Bits" leaves the missing words clear; without "Bitsize" nothing is restored.
    FAttributes shorter;
    shorter.setInt64("Bitsize", 65);
    const uint8_t word[4] = {0x02, 0, 0, 0x80};
    shorter.setBinary("Bits", word, 4, true);
    CmBitSet partial;
    partial.setAll();
    ASSERT_TRUE(partial.restore(shorter));
    EXPECT_EQ(partial.getSize(), 65);
    EXPECT_EQ(partial.countSet(), 2);
    EXPECT_TRUE(partial.test(31));

    FAttributes none;
    EXPECT_FALSE(partial.restore(none));
    none.setInt64("Bitsize", -4);
    EXPECT_FALSE(partial.restore(none));
}

} // namespace
