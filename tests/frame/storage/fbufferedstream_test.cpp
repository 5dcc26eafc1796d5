// The buffered stream, the block reader and the counter, over a memory stream that records the
// transfers that reach it; the buffered stream given the stream it holds again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/storage/fblockstreamreader.h"
#include "frame/storage/fbufferedstream.h"
#include "frame/storage/fchunkarchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fstreamcounter.h"

namespace {

// Records the size of every read and write that reaches it.
class RecordingStream : public FMemoryStream {
public:
    int32_t read(void* buffer, int32_t count) override
    {
        reads.push_back(count);
        return FMemoryStream::read(buffer, count);
    }
    int32_t write(const void* buffer, int32_t count) override
    {
        writes.push_back(count);
        return FMemoryStream::write(buffer, count);
    }
    std::string text() const { return std::string(getBuffer() ? getBuffer() : "", static_cast<size_t>(getSize())); }

    std::vector<int32_t> reads;
    std::vector<int32_t> writes;
};

class ListOfValues : public FShared {
    OX_CLASS(ListOfValues, FShared)
public:
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    std::vector<int32_t> values;
};

} // namespace

OX_REGISTER_CLASS(ListOfValues, 0)

#include "frame/storage/farchive.h"

bool ListOfValues::writeTo(FArchive& archive)
{
    EXPECT_TRUE(archive.stream->writeLong(static_cast<int32_t>(values.size())));
    for (int32_t v : values)
        EXPECT_TRUE(archive.stream->writeLong(v));
    return archive.error == 0;
}

bool ListOfValues::readFrom(FArchive& archive)
{
    int32_t count = 0;
    if (!archive.stream->readLong(&count) || count < 0 || count > 100000)
        return false;
    values.resize(static_cast<size_t>(count));
    for (int32_t& v : values)
        if (!archive.stream->readLong(&v))
            return false;
    return true;
}

TEST(FBufferedStream, WritesGatherInTheBlock)
{
    RecordingStream inner;
    {
        FBufferedStream stream(&inner, 64, true);
        EXPECT_TRUE(stream.isValid());
        EXPECT_EQ(stream.write("0123456789", 10), 10);
        EXPECT_EQ(stream.seek(-4, FSeekMode::kCurrent), 6);
        EXPECT_EQ(stream.write("abcd", 4), 4);
        EXPECT_TRUE(inner.writes.empty());
        stream.flush();
        EXPECT_EQ(inner.writes, std::vector<int32_t>{10});
        EXPECT_EQ(inner.text(), "012345abcd");

        // Larger than the block: what waits in the block goes first, then the big write at once.
        EXPECT_EQ(stream.write("xy", 2), 2);
        const std::string big(100, 'B');
        EXPECT_EQ(stream.write(big.data(), 100), 100);
        EXPECT_EQ(inner.writes, (std::vector<int32_t>{10, 2, 100}));
        EXPECT_EQ(inner.text(), "012345abcdxy" + big);
        EXPECT_EQ(stream.getPosition(), 112);

        // Seeking from the end counts what still waits in the block.
        EXPECT_EQ(stream.write("tail", 4), 4);
        EXPECT_EQ(stream.seek(0, FSeekMode::kEnd), 116);
        EXPECT_EQ(stream.seek(5, static_cast<FSeekMode>(7)), 116); // unknown mode: the position stays
        EXPECT_EQ(stream.write("!", 1), 1);
    }
    // The last bytes were passed on when the stream ended.
    EXPECT_EQ(inner.text(), "012345abcdxy" + std::string(100, 'B') + "tail!");
}

TEST(FBufferedStream, GapsNeverOverwriteUnwrittenBytes)
{
    RecordingStream inner;
    inner.write("................", 16);
    FBufferedStream stream(&inner, 16, true);
    stream.seek(0, FSeekMode::kSet);
    stream.write("ab", 2);
    stream.seek(6, FSeekMode::kSet);
    stream.write("cd", 2);
    stream.seek(3, FSeekMode::kSet);
    stream.write("e", 1);
    stream.flush();
    EXPECT_EQ(inner.text(), "ab.e..cd........");
}

// Given the stream it holds already, the buffered stream keeps it, even when its own reference is
// the last one.
TEST(FBufferedStream, TheSameStreamSetAgainStaysAlive)
{
    auto* inner = new FMemoryStream("abc", 3);
    FBufferedStream stream(inner, 16, false);
    inner->release();
    stream.setStream(inner);
    ASSERT_EQ(stream.getStream(), inner);
    char got[3] = {};
    EXPECT_EQ(stream.read(got, 3), 3);
    EXPECT_EQ(std::string(got, 3), "abc");
}

TEST(FBufferedStream, ReadsComeFromWholeBlocks)
{
    RecordingStream inner;
    std::string data;
    for (int i = 0; i < 50; ++i)
        data += static_cast<char>('A' + i % 26);
    inner.write(data.data(), static_cast<int32_t>(data.size()));
    inner.rewind();
    FBufferedStream stream(&inner, 16, false);
    char buffer[64] = {};
    EXPECT_EQ(stream.read(buffer, 4), 4);
    EXPECT_EQ(stream.read(buffer + 4, 14), 14); // crosses into the second block
    EXPECT_EQ(std::string(buffer, 18), data.substr(0, 18));
    EXPECT_EQ(inner.reads, (std::vector<int32_t>{16, 16}));
    EXPECT_EQ(stream.seek(45, FSeekMode::kSet), 45);
    EXPECT_EQ(stream.read(buffer, 10), 5); // the end of the data
    EXPECT_EQ(stream.seek(0, FSeekMode::kEnd), 50);
    EXPECT_EQ(stream.read(buffer, 1), 0);

    // A write through a reading stream goes straight on and is read back, not the old block.
    EXPECT_EQ(stream.seek(2, FSeekMode::kSet), 2);
    EXPECT_EQ(stream.read(buffer, 1), 1);
    EXPECT_EQ(stream.seek(2, FSeekMode::kSet), 2);
    EXPECT_EQ(stream.write("!", 1), 1);
    EXPECT_EQ(stream.seek(2, FSeekMode::kSet), 2);
    EXPECT_EQ(stream.read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '!');
}

TEST(FBufferedStream, ChunkArchiveThroughSmallBlocks)
{
    RecordingStream file;
    file.swapBytes = 1;
    ListOfValues first, second;
    for (int i = 0; i < 40; ++i) {
        first.values.push_back(i);
        second.values.push_back(-i);
    }
    {
        FBufferedStream stream(&file, 32, true);
        FChunkArchive archive(&stream);
        archive.addRoot("One", &first);
        archive.addRoot("Two", &second);
        ASSERT_TRUE(archive.write(FChunkArchive::kProjectForm));
        EXPECT_FALSE(stream.hasError());
    }
    file.rewind();
    FBufferedStream stream(&file, 24, false);
    FChunkArchive archive(&stream);
    ASSERT_TRUE(archive.open(FChunkArchive::kProjectForm));
    CmObject* two = archive.readRoot("Two");
    CmObject* one = archive.readRoot("One");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(static_cast<ListOfValues*>(one)->values, first.values);
    EXPECT_EQ(static_cast<ListOfValues*>(two)->values, second.values);
    one->release();
    two->release();
}

TEST(FBlockStreamReader, ReadsAheadByBlocks)
{
    RecordingStream inner;
    const std::string data = "abcdefghijklmnopqrstuvwxyz0123456789";
    inner.write(data.data(), static_cast<int32_t>(data.size()));
    inner.rewind();
    FBlockStreamReader reader(&inner, 8);
    char buffer[40] = {};
    EXPECT_EQ(reader.read(buffer, 1), 1);
    EXPECT_EQ(reader.read(buffer + 1, 3), 3);
    EXPECT_EQ(inner.reads, std::vector<int32_t>{8});
    EXPECT_EQ(reader.seek(-1, FSeekMode::kCurrent), 3); // stays in the buffer
    EXPECT_EQ(reader.read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'd');
    EXPECT_EQ(inner.reads.size(), 1u);
    // 4 buffered bytes, then two whole blocks straight into the destination, then a buffered rest.
    EXPECT_EQ(reader.read(buffer, 22), 22);
    EXPECT_EQ(std::string(buffer, 22), data.substr(4, 22));
    EXPECT_EQ(inner.reads, (std::vector<int32_t>{8, 8, 8, 8}));
    EXPECT_EQ(reader.getPosition(), 26);
    EXPECT_EQ(reader.seek(0, FSeekMode::kEnd), -1);
    EXPECT_EQ(reader.seek(30, FSeekMode::kSet), 30);
    EXPECT_EQ(reader.read(buffer, 40), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(reader.write("x", 1), 0);
}

TEST(FStreamCounter, CountsWithoutStoring)
{
    FStreamCounter counter;
    const std::string data(100, 'x');
    EXPECT_EQ(counter.write(data.data(), 100), 100);
    EXPECT_EQ(counter.seek(10, FSeekMode::kSet), 10);
    EXPECT_EQ(counter.getSize(), 100);
    EXPECT_EQ(counter.seek(30, FSeekMode::kEnd), 70);
    EXPECT_EQ(counter.seek(-500, FSeekMode::kCurrent), 0);
    char c;
    EXPECT_EQ(counter.read(&c, 1), 0);
    counter.rewind();
    EXPECT_EQ(counter.getSize(), 0);
    EXPECT_EQ(counter.getPosition(), 0);
}
