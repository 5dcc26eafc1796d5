// Memory streams: growth steps, seeking, external buffers and detaching the block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"

TEST(FMemoryStream, GrowsInStepsOf4096)
{
    FMemoryStream stream;
    EXPECT_EQ(stream.getBuffer(), nullptr);
    EXPECT_TRUE(stream.writeInt8(1));
    EXPECT_EQ(stream.getCapacity(), 4096);
    std::vector<char> block(5000, 'x');
    FMemoryStream big;
    EXPECT_EQ(big.write(block.data(), 5000), 5000);
    EXPECT_EQ(big.getCapacity(), 8192);
    EXPECT_TRUE(big.trimToSize());
    EXPECT_EQ(big.getCapacity(), 5000);
    void* detached = big.detachMemory();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(big.getBuffer(), nullptr);
    std::free(detached);
}

TEST(FMemoryStream, SeekModes)
{
    std::vector<char> data(100, 'a');
    FMemoryStream stream;
    stream.write(data.data(), 100);
    EXPECT_EQ(stream.seek(-10, FSeekMode::kEnd), 90);
    EXPECT_EQ(stream.seek(10, FSeekMode::kEnd), 100);
    EXPECT_EQ(stream.seek(200, FSeekMode::kSet), 200);
    char c;
    EXPECT_EQ(stream.read(&c, 1), 0);
    EXPECT_EQ(stream.getPosition(), 100);
    EXPECT_EQ(stream.seek(-5, FSeekMode::kCurrent), 95);
    EXPECT_EQ(stream.seek(3, static_cast<FSeekMode>(7)), 95); // unknown mode leaves the position

    // Offsets that would overflow leave the position where it was; a write far out moves nothing.
    EXPECT_EQ(stream.seek(INT64_MAX, FSeekMode::kSet), INT64_MAX);
    EXPECT_EQ(stream.seek(10, FSeekMode::kCurrent), INT64_MAX);
    EXPECT_EQ(stream.write("x", 1), 0);
    EXPECT_EQ(stream.seek(-1000, FSeekMode::kEnd), -900);
    EXPECT_EQ(stream.seek(INT64_MIN, FSeekMode::kCurrent), -900);
    EXPECT_EQ(stream.read(&c, 1), 0);
    EXPECT_EQ(stream.getPosition(), 100);
    EXPECT_EQ(stream.getSize(), 100);
}

TEST(FMemoryStream, EmptiedStreamCanBeWrittenAgain)
{
    FMemoryStream stream;
    EXPECT_TRUE(stream.writeInt32(1));
    stream.setCapacity(0);
    stream.trimToSize();
    EXPECT_EQ(stream.getSize(), 0);
    EXPECT_TRUE(stream.writeInt32(2));
    EXPECT_EQ(stream.getSize(), 4);
}

TEST(FMemoryStream, ExternalBufferIsNeverGrown)
{
    char buffer[4] = {1, 2, 3, 4};
    FMemoryStream stream(buffer, 4);
    EXPECT_EQ(stream.getSize(), 4);
    stream.seek(2, FSeekMode::kSet);
    EXPECT_EQ(stream.write("xyz", 3), 2); // what fits
    EXPECT_EQ(buffer[3], 'y');
    EXPECT_EQ(stream.getHandle(), nullptr);
    EXPECT_EQ(stream.detachMemory(), nullptr);
}

TEST(FMemoryStream, IsCreatedByNameAndClonesItsData)
{
    FMemoryStream stream;
    EXPECT_TRUE(stream.writeString("abc"));
    CmObject* copy = stream.clone();
    ASSERT_TRUE(copy->isKindOf("FStream"));
    auto* copied = static_cast<FMemoryStream*>(copy);
    EXPECT_EQ(copied->getSize(), 8);
    EXPECT_EQ(copied->getRetainCount(), 1);
    copy->release();
}

TEST(FMemoryStream, AttributeFormTakesOverTheStoredStreamsMemory)
{
    FMemoryStream original;
    EXPECT_TRUE(original.writeString("payload"));
    FAttributes attributes;
    ASSERT_TRUE(original.store(attributes));
    EXPECT_EQ(attributes.getBinarySize("Data"), original.getSize());

    auto* stored = new FMemoryStream;
    EXPECT_TRUE(stored->writeString("kept"));
    FAttributes withStream;
    ASSERT_TRUE(withStream.setObject("Data", stored));
    FMemoryStream restored;
    ASSERT_TRUE(restored.restore(withStream));
    EXPECT_EQ(restored.getPosition(), 0);
    char* text = restored.readNewString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "kept");
    delete[] text;
    EXPECT_EQ(stored->getSize(), 0) << "the attribute's stream is left empty";
    stored->release();

    FAttributes empty;
    EXPECT_FALSE(restored.restore(empty));
}
