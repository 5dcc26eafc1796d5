// The chunk archive: byte layout of the form and its chunks, reading roots by name in any order,
// skipping unknown chunks, and damaged or short files that must fail without looping or crashing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fchunkarchive.h"
#include "frame/storage/fmemorystream.h"

namespace {

// Twelve letters in its class name.
class ChunkRootObj : public FShared {
    OX_CLASS(ChunkRootObj, FShared)
public:
    ChunkRootObj() = default;
    explicit ChunkRootObj(int32_t value) : value(value) {}
    bool writeTo(FArchive& archive) override { return archive.stream->writeLong(value); }
    bool readFrom(FArchive& archive) override { return archive.stream->readLong(&value); }
    int32_t value = 0;
};

// Takes `room` bytes, then refuses every write.
class LimitedStream : public FMemoryStream {
public:
    explicit LimitedStream(int64_t room) : room_(room) {}
    int32_t write(const void* buffer, int32_t count) override
    {
        if (getPosition() + count > room_)
            return 0;
        return FMemoryStream::write(buffer, count);
    }

private:
    int64_t room_;
};

std::string bytesOf(FMemoryStream& stream)
{
    return std::string(stream.getBuffer(), static_cast<size_t>(stream.getSize()));
}

std::string be32(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Writes a project with the roots "Arrangement1" (value 7) and "Devices" (value 9).
void writeProject(FMemoryStream& stream)
{
    stream.swapBytes = 1;
    ChunkRootObj first(7), second(9);
    FChunkArchive archive(&stream);
    EXPECT_TRUE(archive.addRoot("Arrangement1", &first));
    EXPECT_TRUE(archive.addRoot("Devices", &second));
    EXPECT_FALSE(archive.addRoot("Nothing", nullptr));
    EXPECT_TRUE(archive.write(FChunkArchive::kProjectForm));
}

int32_t readValue(FChunkArchive& archive, const char* name)
{
    CmObject* object = archive.readRoot(name);
    auto* root = dynamic_cast<ChunkRootObj*>(object);
    const int32_t value = root ? root->value : -1;
    if (object)
        object->release();
    return value;
}

} // namespace

OX_REGISTER_CLASS(ChunkRootObj, 0)

TEST(FChunkArchive, LayoutIsBigEndianAndUnpadded)
{
    FMemoryStream stream;
    writeProject(stream);
    const std::string bytes = bytesOf(stream);
    ASSERT_GE(bytes.size(), 60u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(4, 4), be32(static_cast<int32_t>(bytes.size()) - 12));
    EXPECT_EQ(bytes.substr(8, 4), "PLRA");
    EXPECT_EQ(bytes.substr(12, 8), "ROOT" + be32(32));
    EXPECT_EQ(bytes.substr(20, 32), be32(12) + "Arrangement1" + be32(12) + "ChunkRootObj");
    EXPECT_EQ(bytes.substr(52, 4), "ARCH");
    // The next "ROOT" starts right after the "ARCH" data, whatever its length.
    uint32_t archSize = 0;
    for (int i = 0; i < 4; ++i)
        archSize = (archSize << 8) | static_cast<unsigned char>(bytes[56 + i]);
    EXPECT_EQ(bytes.substr(60 + archSize, 4), "ROOT");
}

TEST(FChunkArchive, RootsReadByNameInAnyOrder)
{
    FMemoryStream stream;
    writeProject(stream);
    stream.rewind();
    FChunkArchive archive(&stream);
    EXPECT_FALSE(archive.open(fChunkId("OTHR")));
    EXPECT_EQ(readValue(archive, "Devices"), -1); // not open
    ASSERT_TRUE(archive.open(FChunkArchive::kProjectForm));
    ASSERT_EQ(archive.countRoots(), 2);
    EXPECT_STREQ(archive.getRootName(1), "Devices");
    EXPECT_STREQ(archive.getRootClassName(0), "ChunkRootObj");
    EXPECT_EQ(archive.getRootName(2), nullptr);
    EXPECT_EQ(archive.findRoot("devices"), -1);
    EXPECT_EQ(readValue(archive, "Devices"), 9);
    EXPECT_EQ(readValue(archive, "Arrangement1"), 7);
    EXPECT_EQ(readValue(archive, "Missing"), -1);
}

TEST(FChunkArchive, EmptyFormAndUnknownChunks)
{
    FMemoryStream empty;
    empty.swapBytes = 1;
    FChunkStream form(&empty);
    EXPECT_TRUE(form.beginForm(FChunkArchive::kProjectForm, 0));
    EXPECT_TRUE(form.endForm());
    EXPECT_EQ(bytesOf(empty), "RIFF" + be32(0) + "PLRA");
    FChunkArchive none(&empty);
    EXPECT_TRUE(none.open(FChunkArchive::kProjectForm));
    EXPECT_EQ(none.countRoots(), 0);
    EXPECT_FALSE(none.write(FChunkArchive::kProjectForm)); // nothing to write

    // An odd-sized unknown chunk between the two roots is passed over.
    FMemoryStream stream;
    writeProject(stream);
    std::string bytes = bytesOf(stream);
    uint32_t archSize = 0;
    for (int i = 0; i < 4; ++i)
        archSize = (archSize << 8) | static_cast<unsigned char>(bytes[56 + i]);
    bytes.insert(60 + archSize, "JUNK" + be32(3) + "abc");
    bytes.replace(4, 4, be32(static_cast<int32_t>(bytes.size()) - 12));
    FMemoryStream edited(bytes.data(), static_cast<int64_t>(bytes.size()));
    edited.swapBytes = 1;
    FChunkArchive archive(&edited);
    ASSERT_TRUE(archive.open(FChunkArchive::kProjectForm));
    EXPECT_EQ(archive.countRoots(), 2);
    EXPECT_EQ(readValue(archive, "Arrangement1"), 7);
    EXPECT_EQ(readValue(archive, "Devices"), 9);
}

TEST(FChunkArchive, DamagedFilesFail)
{
    FMemoryStream stream;
    writeProject(stream);
    const std::string good = bytesOf(stream);
    struct Case {
        const char* what;
        size_t at;
        std::string bytes;
    } cases[] = {
        {"form larger than the file", 4, be32(static_cast<int32_t>(good.size()))},
        {"negative form size", 4, be32(-4)},
        {"negative chunk size", 16, be32(-8)},
        {"chunk past the form", 16, be32(static_cast<int32_t>(good.size()))},
        {"name past its chunk", 20, be32(29)},
        {"negative name length", 20, be32(-1)},
        {"not RIFF", 0, "RIFX"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        FMemoryStream damaged(bytes.data(), static_cast<int64_t>(bytes.size()));
        damaged.swapBytes = 1;
        FChunkArchive archive(&damaged);
        EXPECT_FALSE(archive.open(FChunkArchive::kProjectForm)) << c.what;
        EXPECT_EQ(archive.countRoots(), 0) << c.what;
    }
    // Every truncation: open fails or the root cannot be read; nothing hangs.
    for (size_t length = 0; length < good.size(); ++length) {
        FMemoryStream cut(good.data(), static_cast<int64_t>(length));
        cut.swapBytes = 1;
        FChunkArchive archive(&cut);
        if (archive.open(FChunkArchive::kProjectForm)) {
            EXPECT_EQ(readValue(archive, "Devices"), -1) << length;
        }
    }
    // An "ARCH" size running past the form.
    std::string bytes = good;
    bytes.replace(56, 4, be32(0x7fffff00));
    FMemoryStream damaged(bytes.data(), static_cast<int64_t>(bytes.size()));
    damaged.swapBytes = 1;
    FChunkArchive archive(&damaged);
    EXPECT_FALSE(archive.open(FChunkArchive::kProjectForm));
}

TEST(FChunkArchive, EveryShortWriteIsReported)
{
    FMemoryStream full;
    writeProject(full);
    for (int64_t room = 0; room < full.getSize(); ++room) {
        LimitedStream stream(room);
        stream.swapBytes = 1;
        ChunkRootObj first(7), second(9);
        FChunkArchive archive(&stream);
        archive.addRoot("Arrangement1", &first);
        archive.addRoot("Devices", &second);
        EXPECT_FALSE(archive.write(FChunkArchive::kProjectForm)) << room;
    }
}

TEST(FChunkStream, ListChunks)
{
    FMemoryStream stream;
    stream.swapBytes = 1;
    FChunkStream chunks(&stream);
    EXPECT_TRUE(chunks.beginForm(fChunkId("MIXR"), 0));
    EXPECT_TRUE(chunks.beginListChunk(fChunkId("LIST"), fChunkId("CHNL"), 0));
    EXPECT_TRUE(stream.writeBytes("abcde", 5));
    EXPECT_TRUE(chunks.endListChunk());
    EXPECT_TRUE(chunks.endForm());
    EXPECT_EQ(bytesOf(stream), "RIFF" + be32(17) + "MIXR" + "LIST" + be32(5) + "CHNL" + "abcde");

    uint32_t form = 0, id = 0, type = 0;
    int32_t size = 0;
    EXPECT_TRUE(chunks.readFormHeader(&form, &size));
    EXPECT_EQ(form, fChunkId("MIXR"));
    EXPECT_TRUE(chunks.readListHeader(&id, &type, &size));
    EXPECT_EQ(type, fChunkId("CHNL"));
    EXPECT_EQ(size, 5);
    EXPECT_EQ(chunks.seek(5, FSeekMode::kCurrent), 29);
    EXPECT_FALSE(chunks.readChunkHeader(&id, &size));
    EXPECT_EQ(id, 0u);
}
