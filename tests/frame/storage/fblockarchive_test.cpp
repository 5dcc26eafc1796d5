// The block archive reader: slots, bounded bodies, class tables across blocks, old blocks, the
// placeholders of unreadable objects, and a table of damaged inputs that must fail cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/storage/fblockarchive.h"
#include "frame/storage/fmemorystream.h"

namespace {

int gBlockArchiveLive = 0;

// Reads `wanted` bytes of its body (or what the test set before reading).
int32_t gBytesWanted = 0;
class BlkBytes : public FShared {
    OX_CLASS(BlkBytes, FShared)
public:
    BlkBytes() { ++gBlockArchiveLive; }
    BlkBytes(const BlkBytes& other) : FShared(other) { ++gBlockArchiveLive; }
    ~BlkBytes() override { --gBlockArchiveLive; }
    bool readFrom(FArchive& archive) override
    {
        seenVersion = archive.getVersion();
        bytes.assign(static_cast<size_t>(gBytesWanted), 0x55);
        return gBytesWanted == 0 || archive.stream->readBytes(bytes.data(), gBytesWanted);
    }
    std::vector<uint8_t> bytes;
    int32_t seenVersion = -1;
};

// A value and one nested object slot.
class BlkNode : public FShared {
    OX_CLASS(BlkNode, FShared)
public:
    BlkNode() { ++gBlockArchiveLive; }
    BlkNode(const BlkNode& other) : FShared(other) { ++gBlockArchiveLive; }
    ~BlkNode() override
    {
        if (child)
            child->release();
        --gBlockArchiveLive;
    }
    bool readFrom(FArchive& archive) override
    {
        if (!archive.stream->readLong(&value))
            return false;
        child = archive.readObject(nullptr, true);
        return archive.error == 0;
    }
    int32_t value = 0;
    CmObject* child = nullptr;
};

class BlkFailing : public FShared {
    OX_CLASS(BlkFailing, FShared)
public:
    bool readFrom(FArchive&) override { return false; }
};

// Not reference counted: one owner only.
class BlkPlain : public CmObject {
    OX_CLASS(BlkPlain, CmObject)
public:
    bool readFrom(FArchive& archive) override { return archive.stream->readLong(&value); }
    int32_t value = 0;
};

// Big-endian bytes, as older song files hold them.
struct BlockArchiveBytes {
    std::vector<uint8_t> data;
    BlockArchiveBytes& u16(uint32_t v)
    {
        data.push_back(uint8_t(v >> 8));
        data.push_back(uint8_t(v));
        return *this;
    }
    BlockArchiveBytes& u32(uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(uint8_t(v >> shift));
        return *this;
    }
    BlockArchiveBytes& str(const std::string& text)
    {
        u32(uint32_t(text.size() + 1));
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
        return *this;
    }
    BlockArchiveBytes& raw(std::initializer_list<uint8_t> bytes)
    {
        data.insert(data.end(), bytes);
        return *this;
    }
    BlockArchiveBytes& append(const BlockArchiveBytes& other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    // An "aRcH" block around a payload, with class records (name, fixed size, version).
    static BlockArchiveBytes block(const std::vector<std::tuple<std::string, int32_t, int16_t>>& classes, const BlockArchiveBytes& payload)
    {
        BlockArchiveBytes header;
        header.u32(uint32_t(classes.size()));
        for (const auto& [name, fixed, version] : classes)
            header.str(name).u32(uint32_t(fixed)).u16(uint16_t(version));
        BlockArchiveBytes result;
        result.u32(FBlockArchive::kBlockMagic).u32(uint32_t(8 + header.data.size() + payload.data.size()));
        return result.append(header).append(payload);
    }
};

struct Reader {
    explicit Reader(const BlockArchiveBytes& bytes) : stream(new FMemoryStream)
    {
        stream->write(bytes.data.data(), int32_t(bytes.data.size()));
        stream->rewind();
        stream->swapBytes = 1;
    }
    ~Reader() { stream->release(); }
    int64_t position() { return stream->getPosition(); }
    FMemoryStream* stream;
};

class BlockArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gBlockArchiveLive = 0;
        gBytesWanted = 0;
    }
    void TearDown() override { EXPECT_EQ(gBlockArchiveLive, 0); }
};

} // namespace

OX_REGISTER_CLASS(BlkBytes, 0)
OX_REGISTER_CLASS(BlkNode, 0)
OX_REGISTER_CLASS(BlkFailing, 0)
OX_REGISTER_CLASS(BlkPlain, 0)

TEST_F(BlockArchiveTest, SlotsNullAndBackReference)
{
    // A node holding a null, then a node whose child refers back to the first node.
    BlockArchiveBytes payload;
    payload.u16(1).u32(10).u32(7).u16(FBlockArchive::kNullCode);
    Reader reader(BlockArchiveBytes::block({{"BlkBytes", -1, 3}, {"BlkNode", -1, 2}}, payload));
    FBlockArchive archive(reader.stream, false);
    auto* first = static_cast<BlkNode*>(archive.readSharedObject("BlkNode"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(first->child, nullptr);
    EXPECT_EQ(reader.position(), int64_t(reader.stream->getSize()));

    BlockArchiveBytes more;
    more.u16(FBlockArchive::kReferenceCode).u32(0);
    reader.stream->write(more.data.data(), int32_t(more.data.size()));
    reader.stream->seek(-6, FSeekMode::kCurrent);
    CmObject* again = archive.readObject(nullptr, true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->getRetainCount(), 3); // the caller twice, the archive once
    EXPECT_EQ(archive.error, 0);
    again->release();
    first->release();
}

TEST_F(BlockArchiveTest, BodiesAreBoundedBothWays)
{
    // 10 bytes read from a body of 4: 4 bytes, then zeros; the next slot follows the 4 bytes.
    // Then 2 bytes read from a body of 8: the other 6 are skipped.
    BlockArchiveBytes slots;
    slots.u16(0).u32(4).raw({1, 2, 3, 4});
    slots.u16(0).u32(8).raw({9, 8, 7, 6, 5, 4, 3, 2});
    slots.u16(FBlockArchive::kNullCode);
    BlockArchiveBytes all = BlockArchiveBytes::block({{"BlkBytes", -1, 5}}, BlockArchiveBytes().u16(FBlockArchive::kNullCode));
    all.append(slots);
    Reader reader(all);
    FBlockArchive archive(reader.stream, false);
    EXPECT_EQ(archive.readSharedObject(nullptr), nullptr); // the block that declares the class

    gBytesWanted = 10;
    auto* shortBody = static_cast<BlkBytes*>(archive.readObject(nullptr, true));
    ASSERT_NE(shortBody, nullptr);
    EXPECT_EQ(shortBody->bytes, (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(shortBody->seenVersion, 5);
    gBytesWanted = 2;
    auto* longBody = static_cast<BlkBytes*>(archive.readObject(nullptr, true));
    ASSERT_NE(longBody, nullptr);
    EXPECT_EQ(longBody->bytes, (std::vector<uint8_t>{9, 8}));
    EXPECT_EQ(archive.readObject(nullptr, true), nullptr);
    EXPECT_EQ(archive.error, 0);
    EXPECT_EQ(reader.position(), int64_t(all.data.size()));
    shortBody->release();
    longBody->release();
}

TEST_F(BlockArchiveTest, FixedSizeClassesAndNestedBodies)
{
    // A node (variable size) whose child is of a fixed-size class: the child's body is read straight
    // from the underlying stream and counted into the node's body.
    BlockArchiveBytes payload;
    payload.u16(1).u32(4 + 2 + 3).u32(42).u16(0x8000).raw({7, 7, 7});
    Reader reader(BlockArchiveBytes::block({{"BlkBytes", 3, 0}, {"BlkNode", -1, 0}}, payload));
    FBlockArchive archive(reader.stream, false);
    gBytesWanted = 3;
    auto* node = static_cast<BlkNode*>(archive.readSharedObject(nullptr));
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->child, nullptr);
    EXPECT_EQ(static_cast<BlkBytes*>(node->child)->bytes, (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_EQ(archive.error, 0);
    EXPECT_EQ(reader.position(), int64_t(reader.stream->getSize()));
    node->release();
}

TEST_F(BlockArchiveTest, ClassTablesAccumulateAndOldBlocksAreSkipped)
{
    // An old "Arch" block: its records are dropped and the block is skipped by its computed length.
    BlockArchiveBytes oldBlock;
    BlockArchiveBytes oldPayload;
    oldPayload.raw({0xEE, 0xEE, 0xEE});
    oldBlock.u32(FBlockArchive::kOldBlockMagic).u32(5).u32(1).u32(0).str("Whatever").u16(1).u16(2).u16(3);
    oldBlock.u16(FBlockArchive::kNullCode).append(oldPayload); // 2 bytes of payload read, 3 skipped

    BlockArchiveBytes first;
    first.u16(0).u32(0);
    BlockArchiveBytes second;
    second.u16(1).u32(4).u32(5).u16(0).u32(0); // class 1 is the second block's BlkNode
    BlockArchiveBytes all;
    all.append(oldBlock)
        .append(BlockArchiveBytes::block({{"BlkBytes", -1, 0}}, first))
        .append(BlockArchiveBytes::block({{"BlkNode", -1, 0}}, second));

    Reader reader(all);
    FBlockArchive archive(reader.stream, false);
    EXPECT_EQ(archive.readSharedObject(nullptr), nullptr);
    EXPECT_EQ(archive.error, 0);
    EXPECT_EQ(archive.getClassCount(), 0);
    EXPECT_EQ(reader.position(), int64_t(oldBlock.data.size()));

    CmObject* bytes = archive.readSharedObject(nullptr);
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(bytes->isClass("BlkBytes"));
    auto* node = static_cast<BlkNode*>(archive.readSharedObject(nullptr));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isClass("BlkNode"));
    ASSERT_NE(node->child, nullptr);
    EXPECT_TRUE(node->child->isClass("BlkBytes"));
    EXPECT_EQ(archive.getClassCount(), 2);
    bytes->release();
    node->release();

    // A new object inside an old block finds no class of its own.
    BlockArchiveBytes orphan;
    orphan.u32(FBlockArchive::kOldBlockMagic).u32(6).u32(0).u32(0).u16(0).u32(0);
    Reader orphanReader(orphan);
    FBlockArchive orphanArchive(orphanReader.stream, false);
    EXPECT_EQ(orphanArchive.readSharedObject(nullptr), nullptr);
    EXPECT_EQ(orphanArchive.error, FBlockArchive::kUnresolved);
}

TEST_F(BlockArchiveTest, UnreadableObjectsKeepTheirPlaceAndTheArchiveKeepsItsObjects)
{
    // Slot 0 fails its readFrom, slot 1 is of an unknown class, slot 2 reads; references to 2 must
    // find it, and references to 0 read as null without ruining the rest.
    BlockArchiveBytes slots;
    slots.u16(1).u32(2).raw({1, 1}); // unknown class
    slots.u16(2).u32(6).u32(99).u16(FBlockArchive::kNullCode);
    slots.u16(FBlockArchive::kReferenceCode).u32(2);
    slots.u16(FBlockArchive::kReferenceCode).u32(0);
    BlockArchiveBytes all = BlockArchiveBytes::block({{"BlkFailing", -1, 0}, {"NoSuchClass", -1, 0}, {"BlkNode", -1, 0}},
                             BlockArchiveBytes().u16(0).u32(0)); // slot 0: BlkFailing
    all.append(slots);
    Reader reader(all);
    FBlockArchive archive(reader.stream, false);
    EXPECT_EQ(archive.readSharedObject(nullptr), nullptr);
    EXPECT_EQ(archive.readObject(nullptr, true), nullptr);
    CmObject* node = archive.readObject(nullptr, true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(archive.error, 0);
    node->release(); // the reader lets go; the archive still holds it for back references
    CmObject* again = archive.readObject("BlkNode", true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<BlkNode*>(again)->value, 99);
    EXPECT_EQ(archive.readObject(nullptr, true), nullptr);
    EXPECT_EQ(archive.error, 0);
    EXPECT_EQ(archive.getObjectCount(), 3);
    again->release();
}

TEST_F(BlockArchiveTest, AStoredLengthBeyondTheDataReadsNoZeros)
{
    // Past its body an object reads zeros; a memory stream whose stored length runs past the file
    // must not take that many of them.
    Reader reader(BlockArchiveBytes::block({{"FMemoryStream", -1, 0}}, BlockArchiveBytes().u16(0).u32(4).u32(1 << 20)));
    FBlockArchive archive(reader.stream, false);
    CmObject* stream = archive.readSharedObject("FMemoryStream");
    EXPECT_EQ(stream, nullptr);
    if (stream)
        stream->release();
}

TEST_F(BlockArchiveTest, ObjectsOfAnotherKindAreNotMade)
{
    BlockArchiveBytes all = BlockArchiveBytes::block({{"BlkPlain", -1, 0}}, BlockArchiveBytes().u16(0).u32(4).u32(1));
    all.u16(FBlockArchive::kReferenceCode).u32(0);
    all.u16(0).u32(4).u32(2);
    Reader reader(all);
    FBlockArchive archive(reader.stream, false);
    EXPECT_EQ(archive.readSharedObject("FShared"), nullptr);
    // A plain object has one owner, so it is handed out once and never by reference.
    EXPECT_EQ(archive.readObject(nullptr, true), nullptr);
    CmObject* plain = archive.readObject("BlkPlain", true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(static_cast<BlkPlain*>(plain)->value, 2);
    EXPECT_EQ(archive.error, 0);
    plain->release();
}

TEST_F(BlockArchiveTest, StringsAndEmbeddedMembers)
{
    BlockArchiveBytes text;
    text.str("Song");
    BlockArchiveBytes member;
    member.u32(5).u16(FBlockArchive::kNullCode);
    BlockArchiveBytes all;
    all.append(BlockArchiveBytes::block({}, text)).append(BlockArchiveBytes::block({}, member)).u32(0x12345678);
    Reader reader(all);
    FBlockArchive archive(reader.stream, false);
    CmCString name;
    EXPECT_TRUE(archive.readString(name));
    EXPECT_STREQ(name.getText(), "Song");
    BlkNode node;
    EXPECT_TRUE(archive.readEmbedded(node));
    EXPECT_EQ(node.value, 5);
    // Not a block: nothing is read but the magic.
    EXPECT_FALSE(archive.readString(name));
    EXPECT_EQ(reader.position(), int64_t(all.data.size()));
    EXPECT_EQ(archive.error, 0);
}

TEST_F(BlockArchiveTest, AfterAnErrorNothingIsRead)
{
    BlockArchiveBytes payload;
    payload.u16(5).u32(0); // class 5 of a table of 1
    payload.u16(FBlockArchive::kNullCode);
    Reader reader(BlockArchiveBytes::block({{"BlkNode", -1, 0}}, payload));
    FBlockArchive archive(reader.stream, false);
    EXPECT_EQ(archive.readSharedObject(nullptr), nullptr);
    EXPECT_EQ(archive.error, FBlockArchive::kUnresolved);
    const int64_t at = reader.position();
    EXPECT_EQ(archive.readObject(nullptr, true), nullptr);
    EXPECT_EQ(reader.position(), at);
}

TEST_F(BlockArchiveTest, DamagedInputFailsCleanly)
{
    BlockArchiveBytes deep; // nodes nested deeper than any reader allows
    for (int i = 0; i < 3000; ++i)
        deep.u16(0).u32(0x7FFFFFFF).u32(uint32_t(i));
    BlockArchiveBytes hugeBlock;
    hugeBlock.u32(FBlockArchive::kBlockMagic).u32(0x7FFFFFFF).u32(0).u16(FBlockArchive::kNullCode);
    BlockArchiveBytes manyClasses;
    manyClasses.u32(FBlockArchive::kBlockMagic).u32(100).u32(0x7FFFFFFF).str("BlkNode");
    BlockArchiveBytes oldMany;
    oldMany.u32(FBlockArchive::kOldBlockMagic).u32(0).u32(0x10000000).u32(0);
    BlockArchiveBytes negative;
    negative.u32(FBlockArchive::kBlockMagic).u32(uint32_t(-5)).u32(0);

    struct Case {
        const char* what;
        BlockArchiveBytes bytes;
        bool errorExpected;
    };
    const std::vector<Case> cases = {
        {"empty", BlockArchiveBytes(), false},
        {"magic only", BlockArchiveBytes().u32(FBlockArchive::kBlockMagic), true},
        {"class count past the data", manyClasses, true},
        {"old class count past the data", oldMany, true},
        {"negative block size", negative, true},
        {"class name cut short", BlockArchiveBytes().u32(FBlockArchive::kBlockMagic).u32(30).u32(1).u32(50).raw({'B', 'l'}), true},
        {"class name without terminator", BlockArchiveBytes().u32(FBlockArchive::kBlockMagic).u32(30).u32(1).u32(2).raw({'B', 'l'}).u32(0).u16(0), true},
        {"block size past the data", hugeBlock, false},
        {"slot cut short", BlockArchiveBytes::block({}, BlockArchiveBytes().raw({0xFF})), true},
        {"reference past the list", BlockArchiveBytes::block({}, BlockArchiveBytes().u16(0xFFFF).u32(0)), true},
        {"negative reference", BlockArchiveBytes::block({}, BlockArchiveBytes().u16(0xFFFF).u32(0xFFFFFFFF)), true},
        {"reference cut short", BlockArchiveBytes::block({}, BlockArchiveBytes().u16(0xFFFF).u16(0)), true},
        {"class past the table", BlockArchiveBytes::block({{"BlkNode", -1, 0}}, BlockArchiveBytes().u16(0x7FFF).u32(0)), true},
        {"fixed size of a variable class", BlockArchiveBytes::block({{"BlkNode", -1, 0}}, BlockArchiveBytes().u16(0x8000)), true},
        {"negative body size", BlockArchiveBytes::block({{"BlkNode", -1, 0}}, BlockArchiveBytes().u16(0).u32(0x80000000)), true},
        {"body size past the data", BlockArchiveBytes::block({{"BlkNode", -1, 0}}, BlockArchiveBytes().u16(0).u32(0x7FFFFFFF).u32(1)), true},
        {"body cut short", BlockArchiveBytes::block({{"BlkNode", -1, 0}}, BlockArchiveBytes().u16(0).u32(4).u16(1)), false},
        {"nesting too deep", BlockArchiveBytes::block({{"BlkNode", -1, 0}}, deep), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader reader(c.bytes);
        {
            FBlockArchive archive(reader.stream, false);
            CmObject* object = archive.readSharedObject(nullptr);
            if (object)
                object->release();
            EXPECT_EQ(archive.error != 0, c.errorExpected);
            EXPECT_LE(reader.position(), int64_t(c.bytes.data.size()));
            EXPECT_EQ(archive.readObject(nullptr, true) != nullptr, false);
        }
        EXPECT_EQ(gBlockArchiveLive, 0);
    }
}
