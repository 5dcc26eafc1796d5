// The binary object archive: byte layout of object slots in both byte orders, shared objects,
// class versions, skipping, kept objects, and damaged input that must fail cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

int gObjectArchiveLive = 0;      // instances of the classes below
int gPairsMade = 0; // ArcPair constructions

class ArcItem : public FShared {
    OX_CLASS(ArcItem, FShared)
public:
    ArcItem() { ++gObjectArchiveLive; }
    explicit ArcItem(int32_t value) : value(value) { ++gObjectArchiveLive; }
    ArcItem(const ArcItem& other) : FShared(other), value(other.value) { ++gObjectArchiveLive; }
    ~ArcItem() override { --gObjectArchiveLive; }

    bool writeTo(FArchive& archive) override
    {
        EXPECT_TRUE(archive.stream->writeLong(value));
        return archive.error == 0;
    }
    bool readFrom(FArchive& archive) override
    {
        seenVersion = archive.getVersion();
        return archive.stream->readLong(&value) && archive.error == 0;
    }

    int32_t value = 0;
    int32_t seenVersion = -99;
};
OX_REGISTER_CLASS(ArcItem, 3)

// Reads its extra field only from data of version 7 or later; has a string and an embedded member.
class ArcDerived : public ArcItem {
    OX_CLASS(ArcDerived, ArcItem)
public:
    ArcDerived() = default;
    ArcDerived(int32_t value, int16_t extra, const char* name, int32_t innerValue)
        : ArcItem(value), extra(extra), name(name), inner(innerValue)
    {
    }

    bool writeTo(FArchive& archive) override
    {
        ArcItem::writeTo(archive);
        EXPECT_TRUE(archive.stream->writeInt16(extra));
        archive.writeString(name);
        archive.writeEmbedded(inner);
        return archive.error == 0;
    }
    bool readFrom(FArchive& archive) override
    {
        if (!ArcItem::readFrom(archive))
            return false;
        seenItemVersion = archive.getClassVersion("ArcItem");
        seenOwnVersion = archive.getClassVersion("ArcDerived");
        if (seenOwnVersion >= 7 && !archive.stream->readInt16(&extra))
            return false;
        return archive.readString(name) && archive.readEmbedded(inner) && archive.error == 0;
    }

    int16_t extra = 0;
    CmCString name;
    ArcItem inner;
    int32_t seenItemVersion = -99;
    int32_t seenOwnVersion = -99;
};
OX_REGISTER_CLASS(ArcDerived, 7)

// Two shared children of the item kind.
class ArcPair : public FShared {
    OX_CLASS(ArcPair, FShared)
public:
    ArcPair() { ++gObjectArchiveLive, ++gPairsMade; }
    ArcPair(ArcItem* first, ArcItem* second) : first(first), second(second)
    {
        ++gObjectArchiveLive, ++gPairsMade;
        if (first)
            first->retain();
        if (second)
            second->retain();
    }
    ArcPair(const ArcPair& other) : ArcPair(other.first, other.second) {}
    ~ArcPair() override
    {
        --gObjectArchiveLive;
        if (first)
            first->release();
        if (second)
            second->release();
    }

    bool writeTo(FArchive& archive) override
    {
        archive.writeObject(first, true);
        archive.writeObject(second, true);
        return archive.error == 0;
    }
    bool readFrom(FArchive& archive) override
    {
        first = static_cast<ArcItem*>(archive.readObject("ArcItem", true));
        second = static_cast<ArcItem*>(archive.readObject("ArcItem", true));
        versionAfterChildren = archive.getVersion();
        return archive.error == 0;
    }

    ArcItem* first = nullptr;
    ArcItem* second = nullptr;
    int32_t versionAfterChildren = -99;
};
OX_REGISTER_CLASS(ArcPair, 2)

// A counted list of shared pairs.
class ArcList : public FShared {
    OX_CLASS(ArcList, FShared)
public:
    ArcList() { ++gObjectArchiveLive; }
    ArcList(const ArcList& other) : FShared(other), pairs(other.pairs)
    {
        ++gObjectArchiveLive;
        for (ArcPair* pair : pairs)
            if (pair)
                pair->retain();
    }
    ~ArcList() override
    {
        --gObjectArchiveLive;
        for (ArcPair* pair : pairs)
            if (pair)
                pair->release();
    }

    bool writeTo(FArchive& archive) override
    {
        EXPECT_TRUE(archive.stream->writeLong(static_cast<int32_t>(pairs.size())));
        for (ArcPair* pair : pairs)
            archive.writeObject(pair, true);
        return archive.error == 0;
    }
    bool readFrom(FArchive& archive) override
    {
        int32_t count = 0;
        if (!archive.stream->readLong(&count) || count < 0 || count > 16)
            return false;
        for (int32_t i = 0; i < count && archive.error == 0; ++i)
            pairs.push_back(static_cast<ArcPair*>(archive.readObject("ArcPair", true)));
        return archive.error == 0;
    }

    std::vector<ArcPair*> pairs;
};
OX_REGISTER_CLASS(ArcList, 0)

// Refers to any node, itself included.
class ArcNode : public FShared {
    OX_CLASS(ArcNode, FShared)
public:
    ArcNode() { ++gObjectArchiveLive; }
    ArcNode(const ArcNode& other) : FShared(other), child(other.child)
    {
        ++gObjectArchiveLive;
        if (child)
            child->retain();
    }
    ~ArcNode() override
    {
        --gObjectArchiveLive;
        if (child)
            child->release();
    }
    bool writeTo(FArchive& archive) override { return archive.writeObject(child, true) && archive.error == 0; }
    bool readFrom(FArchive& archive) override
    {
        child = static_cast<ArcNode*>(archive.readObject("ArcNode", true));
        return archive.error == 0;
    }
    ArcNode* child = nullptr;
};
OX_REGISTER_CLASS(ArcNode, 0)

// Writes two values; reads them as told, to show how the archive realigns after its body.
enum class ProbeRead { Exact, Less, More, Fail };
ProbeRead gProbeRead = ProbeRead::Exact;

class ArcProbe : public FShared {
    OX_CLASS(ArcProbe, FShared)
public:
    ArcProbe() { ++gObjectArchiveLive; }
    ArcProbe(const ArcProbe& other) : FShared(other) { ++gObjectArchiveLive; }
    ~ArcProbe() override { --gObjectArchiveLive; }
    bool writeTo(FArchive& archive) override { return archive.stream->writeLong(11) && archive.stream->writeLong(22); }
    bool readFrom(FArchive& archive) override
    {
        int32_t value = 0;
        const int reads = gProbeRead == ProbeRead::Less || gProbeRead == ProbeRead::Fail ? 1
                          : gProbeRead == ProbeRead::More                                ? 3
                                                                                         : 2;
        for (int i = 0; i < reads; ++i)
            EXPECT_TRUE(archive.stream->readLong(&value));
        return gProbeRead != ProbeRead::Fail;
    }
};
OX_REGISTER_CLASS(ArcProbe, 0)

// Writes a child object but reads nothing, so the child's class declaration lies in skipped bytes.
class ArcSkipper : public FShared {
    OX_CLASS(ArcSkipper, FShared)
public:
    ArcSkipper() { ++gObjectArchiveLive; }
    ArcSkipper(const ArcSkipper& other) : FShared(other) { ++gObjectArchiveLive; }
    ~ArcSkipper() override { --gObjectArchiveLive; }
    bool writeTo(FArchive& archive) override
    {
        ArcItem child(1);
        return archive.writeObject(&child, false);
    }
    bool readFrom(FArchive&) override { return true; }
};
OX_REGISTER_CLASS(ArcSkipper, 0)

// Archive bytes as they are expected, in either byte order.
class Bytes {
public:
    explicit Bytes(bool bigEndian = false) : bigEndian_(bigEndian) {}
    Bytes& i32(int64_t value) { return put(static_cast<uint32_t>(value), 4); }
    Bytes& i16(int32_t value) { return put(static_cast<uint16_t>(value), 2); }
    Bytes& str(const char* text)
    {
        const size_t length = std::strlen(text) + 1;
        i32(static_cast<int64_t>(length));
        data.insert(data.end(), text, text + length);
        return *this;
    }
    Bytes& raw(const char* bytes, size_t count)
    {
        data.insert(data.end(), bytes, bytes + count);
        return *this;
    }
    Bytes& decl(int32_t marker, const char* name, int32_t version) { return i32(marker).str(name).i16(version); }
    Bytes& ref(int32_t offset) { return i32(static_cast<int64_t>(0x80000000u | static_cast<uint32_t>(offset))); }
    // Writes a 32-bit value over what stands at an earlier position.
    void patch(int32_t at, int64_t value)
    {
        Bytes word(bigEndian_);
        word.i32(value);
        std::memcpy(&data[static_cast<size_t>(at)], word.data.data(), 4);
    }
    int32_t here() const { return static_cast<int32_t>(data.size()); }

    std::vector<uint8_t> data;

private:
    Bytes& put(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            data.push_back(static_cast<uint8_t>(value >> (8 * (bigEndian_ ? count - 1 - i : i))));
        return *this;
    }
    bool bigEndian_;
};

std::vector<uint8_t> objectArchiveContents(FMemoryStream& stream, int64_t from = 0)
{
    const auto* begin = reinterpret_cast<const uint8_t*>(stream.getBuffer());
    if (!begin)
        return {};
    return {begin + from, begin + stream.getSize()};
}

template <class Body>
std::vector<uint8_t> writeArchive(bool bigEndian, Body body)
{
    FMemoryStream stream;
    stream.swapBytes = bigEndian;
    {
        FObjectArchive archive(&stream, true);
        body(archive);
        EXPECT_EQ(archive.error, 0);
    }
    return objectArchiveContents(stream);
}

// A read stream over its own exact copy of the bytes, so that any read past them is caught.
struct Input {
    explicit Input(std::vector<uint8_t> bytes, bool bigEndian = false)
        : bytes(std::move(bytes)), stream(this->bytes.data(), static_cast<int64_t>(this->bytes.size()))
    {
        stream.swapBytes = bigEndian;
    }
    std::vector<uint8_t> bytes;
    FMemoryStream stream;
};

template <class T = CmObject>
T* readAs(FArchive& archive, const char* expected, bool shared = true)
{
    return static_cast<T*>(archive.readObject(expected, shared));
}

class FObjectArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gObjectArchiveLive = 0;
        gProbeRead = ProbeRead::Exact;
    }
    void TearDown() override { EXPECT_EQ(gObjectArchiveLive, 0) << "objects leaked or released twice"; }
};

} // namespace

TEST_F(FObjectArchiveTest, SlotLayoutOfNullDeclarationsAndClassReferences)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        FRef<ArcItem> a = FRef<ArcItem>::adopt(new ArcItem(5));
        FRef<ArcItem> b = FRef<ArcItem>::adopt(new ArcItem(6));
        FRef<ArcDerived> d = FRef<ArcDerived>::adopt(new ArcDerived(7, -3, "hi", 8));
        const auto written = writeArchive(big, [&](FArchive& archive) {
            EXPECT_TRUE(archive.writeObject(nullptr, false));
            EXPECT_TRUE(archive.writeObject(a.get(), false));
            EXPECT_TRUE(archive.writeObject(b.get(), false));
            EXPECT_TRUE(archive.writeObject(d.get(), false));
        });

        Bytes expected(big);
        expected.i32(0);
        // Ancestors nearest first, then the object's own class, its size and body.
        expected.decl(-2, "FShared", 0).decl(-2, "CmObject", 0);
        const int32_t itemDeclaration = expected.here();
        expected.decl(-1, "ArcItem", 3).i32(4).i32(5);
        // The second object of the class refers to the declaration's marker.
        expected.ref(itemDeclaration).i32(4).i32(6);
        // The ancestor walk stops at the first class already declared.
        expected.decl(-1, "ArcDerived", 7).i32(4 + 2 + 4 + 3 + 4).i32(7).i16(-3).str("hi").i32(8);
        EXPECT_EQ(written, expected.data);

        Input input(written, big);
        FObjectArchive archive(&input.stream, false);
        EXPECT_EQ(archive.readObject(nullptr, false), nullptr);
        EXPECT_EQ(archive.error, 0);
        FRef<ArcItem> a2 = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem", false));
        FRef<ArcItem> b2 = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem", false));
        FRef<ArcDerived> d2 = FRef<ArcDerived>::adopt(readAs<ArcDerived>(archive, "ArcItem", false));
        ASSERT_TRUE(a2 && b2 && d2);
        EXPECT_EQ(a2->value, 5);
        EXPECT_EQ(b2->value, 6);
        EXPECT_EQ(d2->value, 7);
        EXPECT_EQ(d2->extra, -3);
        EXPECT_STREQ(d2->name.getText(), "hi");
        EXPECT_EQ(d2->inner.value, 8);
        EXPECT_EQ(archive.error, 0);
        EXPECT_EQ(input.stream.getPosition(), input.stream.getSize());
    }
}

TEST_F(FObjectArchiveTest, SharedObjectsAreWrittenOnceAndReferredToByTheirSizeFieldOffset)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        FRef<ArcItem> a = FRef<ArcItem>::adopt(new ArcItem(5));
        FRef<ArcPair> pair = FRef<ArcPair>::adopt(new ArcPair(a.get(), a.get()));

        // The archive starts after some bytes of its owner: offsets count from its own start.
        FMemoryStream stream;
        stream.swapBytes = big;
        stream.write("xyz", 3);
        {
            FObjectArchive archive(&stream, true);
            EXPECT_TRUE(archive.writeObject(pair.get(), true));
            EXPECT_TRUE(archive.writeObject(pair.get(), true));
            EXPECT_TRUE(archive.writeObject(a.get(), true));
        }

        Bytes expected(big);
        expected.decl(-2, "FShared", 0).decl(-2, "CmObject", 0).decl(-1, "ArcPair", 2);
        const int32_t pairOffset = expected.here();
        expected.i32(0);
        expected.decl(-1, "ArcItem", 3);
        const int32_t itemOffset = expected.here();
        expected.i32(4).i32(5).i32(itemOffset);
        expected.patch(pairOffset, expected.here() - pairOffset - 4);
        expected.i32(pairOffset).i32(itemOffset);
        EXPECT_EQ(objectArchiveContents(stream, 3), expected.data);

        stream.seek(3, FSeekMode::kSet);
        FObjectArchive archive(&stream, false);
        FRef<ArcPair> first = FRef<ArcPair>::adopt(readAs<ArcPair>(archive, "ArcPair"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->first, first->second);
        FRef<ArcPair> again = FRef<ArcPair>::adopt(readAs<ArcPair>(archive, "ArcPair"));
        EXPECT_EQ(again.get(), first.get());
        EXPECT_EQ(first->getRetainCount(), 3); // one reference for each result and the table's
        FRef<ArcItem> item = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem"));
        EXPECT_EQ(item.get(), first->first);
        EXPECT_EQ(item->getRetainCount(), 4);
        EXPECT_EQ(archive.error, 0);
    }
}

TEST_F(FObjectArchiveTest, ObjectsWrittenUnsharedAreReadAsSeparateCopies)
{
    FRef<ArcItem> a = FRef<ArcItem>::adopt(new ArcItem(5));
    Input input(writeArchive(false, [&](FArchive& archive) {
        archive.writeObject(a.get(), false);
        archive.writeObject(a.get(), false);
    }));
    FObjectArchive archive(&input.stream, false);
    FRef<ArcItem> first = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem", false));
    FRef<ArcItem> second = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem", false));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->value, 5);
}

TEST_F(FObjectArchiveTest, AnObjectThatRefersToItselfReadsAsACycle)
{
    FRef<ArcNode> node = FRef<ArcNode>::adopt(new ArcNode);
    node->child = node.get();
    node->retain();
    Input input(writeArchive(false, [&](FArchive& archive) { archive.writeObject(node.get(), true); }));
    node->child = nullptr;
    node->release();

    FObjectArchive archive(&input.stream, false);
    FRef<ArcNode> read = FRef<ArcNode>::adopt(readAs<ArcNode>(archive, "ArcNode"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->child, read.get());
    EXPECT_EQ(read->getRetainCount(), 3) << "the result, the child and the archive's table";
    read->child = nullptr; // break the cycle
    read->release();
}

TEST_F(FObjectArchiveTest, ClassVersionsAreGivenBackWhileObjectsRead)
{
    FRef<ArcDerived> d = FRef<ArcDerived>::adopt(new ArcDerived(1, 2, "x", 3));
    FRef<ArcItem> item = FRef<ArcItem>::adopt(new ArcItem(4));
    FRef<ArcPair> pair = FRef<ArcPair>::adopt(new ArcPair(d.get(), item.get()));
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        writer.writeObject(pair.get(), true);
        EXPECT_EQ(writer.getClassVersion("ArcItem"), 0);
    }

    stream.rewind();
    FObjectArchive archive(&stream, false);
    FRef<ArcPair> read = FRef<ArcPair>::adopt(readAs<ArcPair>(archive, "ArcPair"));
    ASSERT_TRUE(read && read->first && read->second);
    auto* derived = static_cast<ArcDerived*>(read->first);
    EXPECT_EQ(derived->seenVersion, 7);     // the version of the object being read
    EXPECT_EQ(derived->seenItemVersion, 3); // its base class's version, from the ancestor declaration
    EXPECT_EQ(derived->seenOwnVersion, 7);
    EXPECT_EQ(derived->extra, 2);
    // The item's class was declared as an ancestor; its reference carries that version.
    EXPECT_EQ(read->second->seenVersion, 3);
    EXPECT_EQ(read->versionAfterChildren, 2); // restored after each nested object
    EXPECT_EQ(archive.getVersion(), 0);
    EXPECT_EQ(archive.getClassVersion("ArcPair"), 2);
    EXPECT_EQ(archive.getClassVersion("NotInTheData"), 0);

    // Data of an older writer (version 6) have no extra field; the reader asks for the stored version.
    Bytes older;
    older.decl(-1, "ArcDerived", 6).i32(4 + 4 + 4).i32(9).i32(0).i32(10);
    Input input(older.data);
    FObjectArchive oldArchive(&input.stream, false);
    FRef<ArcDerived> old = FRef<ArcDerived>::adopt(readAs<ArcDerived>(oldArchive, "ArcDerived"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->seenOwnVersion, 6);
    EXPECT_EQ(old->seenItemVersion, 0); // not declared in these data
    EXPECT_EQ(old->extra, 0);
    EXPECT_EQ(old->inner.value, 10);
    EXPECT_EQ(oldArchive.error, 0);
}

TEST_F(FObjectArchiveTest, TheStreamIsPlacedAfterEachBodyHoweverMuchTheObjectRead)
{
    struct Case {
        ProbeRead read;
        int32_t error;
    };
    for (const Case& c : {Case{ProbeRead::Exact, 0}, Case{ProbeRead::Less, 0}, Case{ProbeRead::More, 0},
                          Case{ProbeRead::Fail, FArchive::kReadFromFailed}}) {
        SCOPED_TRACE(static_cast<int>(c.read));
        gProbeRead = c.read;
        FRef<ArcProbe> probe = FRef<ArcProbe>::adopt(new ArcProbe);
        FRef<ArcItem> item = FRef<ArcItem>::adopt(new ArcItem(77));
        Input input(writeArchive(false, [&](FArchive& archive) {
            archive.writeObject(probe.get(), true);
            archive.writeObject(item.get(), true);
            archive.writeObject(probe.get(), true);
            archive.writeObject(item.get(), true);
        }));

        FObjectArchive archive(&input.stream, false);
        FRef<ArcProbe> probeRead = FRef<ArcProbe>::adopt(readAs<ArcProbe>(archive, "ArcProbe"));
        EXPECT_EQ(archive.error, c.error);
        EXPECT_EQ(probeRead.get() == nullptr, c.error != 0);
        archive.error = 0; // objects refuse to read while an error stands
        FRef<ArcItem> itemRead = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem"));
        ASSERT_TRUE(itemRead);
        EXPECT_EQ(itemRead->value, 77);

        // A failed object is gone, and so is the way to it.
        FRef<ArcProbe> probeAgain = FRef<ArcProbe>::adopt(readAs<ArcProbe>(archive, "ArcProbe"));
        EXPECT_EQ(probeAgain.get(), probeRead.get());
        EXPECT_EQ(archive.error, c.error ? FArchive::kBadData : 0);
        archive.error = 0;
        FRef<ArcItem> itemAgain = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem"));
        EXPECT_EQ(itemAgain.get(), itemRead.get());
    }
}

TEST_F(FObjectArchiveTest, UnknownClassesAreSkippedAndReadAsNull)
{
    Bytes data;
    const int32_t unknown = data.here();
    data.decl(-1, "NoSuchArcClass", 1).i32(3).raw("abc", 3);
    data.ref(unknown).i32(2).raw("xy", 2);
    data.decl(-2, "NoSuchArcBase", 4);
    const int32_t item = data.here();
    data.decl(-1, "ArcItem", 3).i32(4).i32(9);
    data.ref(item).i32(4).i32(10);

    Input input(data.data);
    FObjectArchive archive(&input.stream, false);
    EXPECT_EQ(archive.readObject(nullptr, true), nullptr);
    EXPECT_EQ(archive.readObject(nullptr, true), nullptr);
    EXPECT_EQ(archive.error, 0);
    FRef<ArcItem> nine = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem"));
    FRef<ArcItem> ten = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem"));
    ASSERT_TRUE(nine && ten);
    EXPECT_EQ(nine->value, 9);
    EXPECT_EQ(ten->value, 10);
    EXPECT_EQ(archive.getClassVersion("NoSuchArcClass"), 0);
    EXPECT_EQ(archive.error, 0);
}

TEST_F(FObjectArchiveTest, AnObjectOfTheWrongKindIsNeitherMadeNorReturned)
{
    FRef<ArcItem> a = FRef<ArcItem>::adopt(new ArcItem(1));
    FRef<ArcItem> c = FRef<ArcItem>::adopt(new ArcItem(3));
    FRef<ArcPair> pair = FRef<ArcPair>::adopt(new ArcPair(a.get(), nullptr));
    Input input(writeArchive(false, [&](FArchive& archive) {
        archive.writeObject(pair.get(), false);
        archive.writeObject(c.get(), true);
        archive.writeObject(c.get(), true);
    }));

    FObjectArchive archive(&input.stream, false);
    gPairsMade = 0;
    const int liveBefore = gObjectArchiveLive;
    EXPECT_EQ(archive.readObject("ArcItem", false), nullptr);
    EXPECT_EQ(archive.error, FArchive::kWrongClass);
    EXPECT_EQ(gPairsMade, 0);
    EXPECT_EQ(gObjectArchiveLive, liveBefore);

    // Reading goes on after the refused object's record.
    archive.error = 0;
    FRef<ArcItem> item = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->value, 3);
    // A shared reference to an object of another kind gives no reference away.
    EXPECT_EQ(archive.readObject("ArcPair", true), nullptr);
    EXPECT_EQ(archive.error, FArchive::kWrongClass);
    EXPECT_EQ(item->getRetainCount(), 2) << "the result and the archive's table";
}

TEST_F(FObjectArchiveTest, DeclarationsInSkippedBytesAreFoundWhereTheyStand)
{
    FRef<ArcSkipper> skipper = FRef<ArcSkipper>::adopt(new ArcSkipper);
    FRef<ArcItem> two = FRef<ArcItem>::adopt(new ArcItem(2));
    FRef<ArcItem> three = FRef<ArcItem>::adopt(new ArcItem(3));
    Input input(writeArchive(false, [&](FArchive& archive) {
        archive.writeObject(skipper.get(), false);
        archive.writeObject(two.get(), false);
        archive.writeObject(three.get(), false);
    }));

    FObjectArchive archive(&input.stream, false);
    FRef<CmObject> skipped = FRef<CmObject>::adopt(archive.readObject("ArcSkipper", false));
    ASSERT_TRUE(skipped);
    FRef<ArcItem> second = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem", false));
    FRef<ArcItem> third = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem", false));
    ASSERT_TRUE(second && third);
    EXPECT_EQ(second->value, 2);
    EXPECT_EQ(second->seenVersion, 3);
    EXPECT_EQ(third->value, 3);
    EXPECT_EQ(archive.getClassVersion("ArcItem"), 3);
    EXPECT_EQ(archive.error, 0);
}

TEST_F(FObjectArchiveTest, KeptObjectsLiveAsLongAsTheArchiveOrTheirHolders)
{
    FRef<ArcItem> a = FRef<ArcItem>::adopt(new ArcItem(1));
    FRef<ArcItem> b = FRef<ArcItem>::adopt(new ArcItem(2));
    FRef<ArcPair> pair = FRef<ArcPair>::adopt(new ArcPair(a.get(), b.get()));
    Input input(writeArchive(false, [&](FArchive& archive) {
        archive.writeObject(a.get(), true);
        archive.writeObject(b.get(), true);
        archive.writeObject(pair.get(), true);
        EXPECT_FALSE(archive.keepObject(a.get())); // a writer keeps nothing
    }));
    pair.reset();
    a.reset();
    b.reset();

    ArcPair* read = nullptr;
    {
        FObjectArchive archive(&input.stream, false);
        // A reader that only wants the items to be there for later references.
        for (int i = 0; i < 2; ++i) {
            CmObject* item = archive.readObject("ArcItem", true);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(archive.keepObject(item));
        }
        ArcItem stranger;
        EXPECT_FALSE(archive.keepObject(&stranger));
        read = readAs<ArcPair>(archive, "ArcPair");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->first->getRetainCount(), 3) << "the pair, the kept reference and the table";
    }
    EXPECT_EQ(read->first->value, 1);
    EXPECT_EQ(read->first->getRetainCount(), 1);
    read->release();
}

TEST_F(FObjectArchiveTest, LaterReferencesReachObjectsThatTheirFirstReadersReleased)
{
    // A reader that drops what it read (refused, or its holder failed) must not leave a later
    // reference pointing at freed memory.
    FRef<ArcItem> a = FRef<ArcItem>::adopt(new ArcItem(1));
    FRef<ArcItem> b = FRef<ArcItem>::adopt(new ArcItem(2));
    FRef<ArcPair> pair = FRef<ArcPair>::adopt(new ArcPair(a.get(), b.get()));
    Input input(writeArchive(false, [&](FArchive& archive) {
        archive.writeObject(a.get(), true);
        archive.writeObject(pair.get(), true);
    }));
    pair.reset();
    a.reset();
    b.reset();

    ArcPair* read = nullptr;
    {
        FObjectArchive archive(&input.stream, false);
        readAs(archive, "ArcItem")->release();
        read = readAs<ArcPair>(archive, "ArcPair");
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->first, nullptr);
        EXPECT_EQ(read->first->value, 1);
        EXPECT_EQ(archive.error, 0);
    }
    EXPECT_EQ(read->first->getRetainCount(), 1) << "the archive gives up its references when it ends";
    EXPECT_EQ(read->second->getRetainCount(), 1);
    read->release();
}

TEST_F(FObjectArchiveTest, ArchivesOneAfterAnotherInOneStreamAreIndependent)
{
    FRef<ArcItem> a = FRef<ArcItem>::adopt(new ArcItem(1));
    FRef<ArcItem> b = FRef<ArcItem>::adopt(new ArcItem(2));
    const auto alone = writeArchive(false, [&](FArchive& archive) {
        archive.writeObject(b.get(), true);
        archive.writeObject(b.get(), true);
    });

    FMemoryStream stream;
    for (ArcItem* item : {a.get(), b.get()}) {
        FObjectArchive archive(&stream, true);
        archive.writeObject(item, true);
        archive.writeObject(item, true);
    }
    const auto all = objectArchiveContents(stream);
    ASSERT_GT(all.size(), alone.size());
    EXPECT_EQ(std::vector<uint8_t>(all.end() - static_cast<int64_t>(alone.size()), all.end()), alone);

    stream.rewind();
    for (int32_t value : {1, 2}) {
        FObjectArchive archive(&stream, false);
        FRef<ArcItem> first = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem"));
        FRef<ArcItem> second = FRef<ArcItem>::adopt(readAs<ArcItem>(archive, "ArcItem"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->value, value);
        EXPECT_EQ(second.get(), first.get());
        EXPECT_EQ(archive.error, 0);
    }
}

TEST_F(FObjectArchiveTest, ClassReferencesRoundTrip)
{
    Bytes expected;
    expected.decl(-2, "FShared", 0).decl(-2, "CmObject", 0);
    const int32_t item = expected.here();
    expected.decl(-1, "ArcItem", 3).i32(0).ref(item).i32(0).i32(0);
    Input input(writeArchive(false, [&](FArchive& archive) {
        auto& objectArchive = static_cast<FObjectArchive&>(archive);
        objectArchive.writeClassReference(&ArcItem::classObject());
        objectArchive.writeClassReference(&ArcItem::classObject());
        objectArchive.writeClassReference(nullptr);
    }));
    EXPECT_EQ(input.bytes, expected.data);

    FObjectArchive archive(&input.stream, false);
    EXPECT_EQ(archive.readClassReference(), &ArcItem::classObject());
    EXPECT_EQ(archive.readClassReference(), &ArcItem::classObject());
    EXPECT_EQ(archive.readClassReference(), nullptr);
    EXPECT_EQ(archive.error, 0);
}

TEST_F(FObjectArchiveTest, StringsUpToTenThousandBytesAreRead)
{
    struct Case {
        int32_t storedLength;
        bool ok;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{10000, true}, Case{10001, false}}) {
        SCOPED_TRACE(c.storedLength);
        Bytes data;
        data.i32(c.storedLength);
        if (c.storedLength > 0) {
            data.data.insert(data.data.end(), static_cast<size_t>(c.storedLength - 1), 'a');
            data.data.push_back(0);
        }
        Input input(data.data);
        FObjectArchive archive(&input.stream, false);
        CmCString text;
        EXPECT_EQ(archive.readString(text), c.ok);
        if (c.ok) {
            EXPECT_EQ(text.getLength(), c.storedLength > 0 ? c.storedLength - 1 : 0);
        }
    }

    CmCString hello("hello");
    Input input(writeArchive(false, [&](FArchive& archive) { EXPECT_TRUE(archive.writeString(hello)); }));
    EXPECT_EQ(input.bytes, Bytes().str("hello").data);
}

// Hand-made damaged slots; each must fail with its code and leave nothing behind.
TEST_F(FObjectArchiveTest, DamagedSlotsFailWithTheirErrorCode)
{
    const int32_t kBad = FArchive::kBadData, kWrong = FArchive::kWrongClass;
    struct Case {
        const char* what;
        Bytes data;
        int32_t error;
    };
    auto item = [] { return Bytes().decl(-1, "ArcItem", 3).i32(4).i32(5); };
    const int32_t itemValueOffset = item().here() - 4;
    const Case cases[] = {
        {"no data", Bytes(), kBad},
        {"first value cut", Bytes().raw("\1\0", 2), kBad},
        {"negative size", Bytes().decl(-1, "ArcItem", 3).i32(-4).i32(5), kBad},
        {"size past the end", Bytes().decl(-1, "ArcItem", 3).i32(0x7FFFFFFF).i32(5), kBad},
        {"body cut", Bytes().decl(-1, "ArcItem", 3).i32(4).i16(0), kBad},
        {"size cut", Bytes().decl(-1, "ArcItem", 3).i16(4), kBad},
        {"unknown class, size past the end", Bytes().decl(-1, "Nope", 0).i32(1000), kBad},
        {"unknown class, negative size", Bytes().decl(-1, "Nope", 0).i32(-1), kBad},
        {"own class name longer than any", Bytes().i32(-1).i32(0x40000000), kBad},
        {"own class name with negative length", Bytes().i32(-1).i32(-8), kBad},
        {"ancestor name longer than any", Bytes().i32(-2).i32(0x7FFFFFFF), kWrong},
        {"ancestor name with negative length", Bytes().i32(-2).i32(-5), kWrong},
        {"ancestor name cut", Bytes().i32(-2).i32(8).raw("FSh", 3), kWrong},
        {"ancestor version cut", Bytes().i32(-2).str("FShared").raw("\0", 1), kWrong},
        {"class reference to a value", item().ref(itemValueOffset).i32(4).i32(6), kBad},
        {"class reference forward", Bytes().ref(100).i32(0).raw("........", 8), kBad},
        {"class reference to itself", Bytes().ref(0).i32(0), kBad},
        {"class reference with the highest offset", Bytes().i32(-3).i32(0), kBad},
        {"class reference, size past the end", item().ref(0).i32(0x10000).i32(6), kBad},
        {"shared reference to nothing", Bytes().i32(4), kBad},
        {"shared reference to a declaration", Bytes().i32(0).decl(-1, "ArcItem", 3).i32(4).i32(5).i32(4), kBad},
        {"class without a factory", Bytes().decl(-1, "FClass", 0).i32(0), kBad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input input(c.data.data);
        FObjectArchive archive(&input.stream, false);
        CmObject* object = nullptr;
        // Reads slots until one fails; a case may hold valid slots before its damaged one.
        for (int i = 0; i < 4 && archive.error == 0; ++i) {
            object = archive.readObject(nullptr, true);
            if (object)
                object->release();
        }
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(archive.error, c.error);
    }
}

// A nested sample cut at every length and overwritten at every offset: reading must fail cleanly,
// without crash, stray read or leak, and never return an object together with an error.
TEST_F(FObjectArchiveTest, TruncatedAndCorruptedDataFailCleanly)
{
    std::vector<uint8_t> sample;
    {
        FRef<ArcItem> a = FRef<ArcItem>::adopt(new ArcItem(1));
        FRef<ArcItem> b = FRef<ArcItem>::adopt(new ArcItem(2));
        FRef<ArcDerived> d = FRef<ArcDerived>::adopt(new ArcDerived(3, 4, "name", 5));
        FRef<ArcPair> p1 = FRef<ArcPair>::adopt(new ArcPair(a.get(), d.get()));
        FRef<ArcPair> p2 = FRef<ArcPair>::adopt(new ArcPair(a.get(), b.get()));
        FRef<ArcList> list = FRef<ArcList>::adopt(new ArcList);
        for (ArcPair* p : {p1.get(), p2.get(), p1.get()}) {
            p->retain();
            list->pairs.push_back(p);
        }
        sample = writeArchive(false, [&](FArchive& archive) { archive.writeObject(list.get(), true); });
    }
    ASSERT_EQ(gObjectArchiveLive, 0);

    auto readAll = [](std::vector<uint8_t> bytes, bool* failed) {
        Input input(std::move(bytes));
        FObjectArchive archive(&input.stream, false);
        CmObject* object = archive.readObject("ArcList", true);
        if (archive.error != 0) {
            EXPECT_EQ(object, nullptr);
        }
        *failed = archive.error != 0;
        if (object)
            object->release();
    };

    bool failed = false;
    readAll(sample, &failed);
    ASSERT_FALSE(failed);
    ASSERT_EQ(gObjectArchiveLive, 0);

    for (size_t length = 0; length < sample.size(); ++length) {
        readAll(std::vector<uint8_t>(sample.begin(), sample.begin() + static_cast<int64_t>(length)), &failed);
        EXPECT_TRUE(failed) << "cut at " << length;
        ASSERT_EQ(gObjectArchiveLive, 0) << "cut at " << length;
    }

    const int64_t values[] = {0, 1, 4, -1, -2, -3, 0x7FFFFFFF, INT32_MIN, 0x80000004, 0xFFFF, 10001};
    for (size_t at = 0; at + 4 <= sample.size(); ++at) {
        for (int64_t value : values) {
            std::vector<uint8_t> damaged = sample;
            Bytes word;
            word.i32(value);
            std::memcpy(&damaged[at], word.data.data(), 4);
            readAll(std::move(damaged), &failed);
            ASSERT_EQ(gObjectArchiveLive, 0) << "value " << value << " at " << at;
        }
    }
}

namespace {
// A stream that takes every byte without keeping it, so that positions past 2 GiB cost nothing.
class SparseStream : public FStream {
public:
    int32_t read(void*, int32_t) override { return 0; }
    int32_t write(const void*, int32_t count) override
    {
        position_ += count;
        return count;
    }
    int64_t seek(int64_t position, FSeekMode mode) override
    {
        if (mode == FSeekMode::kSet)
            position_ = position;
        else if (mode == FSeekMode::kCurrent)
            position_ += position;
        return position_;
    }
    int64_t getPosition() override { return position_; }
    void rewind() override { position_ = 0; }

private:
    int64_t position_ = 0;
};
} // namespace

TEST_F(FObjectArchiveTest, OffsetsThatDoNotFitIn32BitsAreAnError)
{
    SparseStream stream;
    FObjectArchive archive(&stream, true);
    FRef<ArcItem> item = FRef<ArcItem>::adopt(new ArcItem(1));
    EXPECT_TRUE(archive.writeObject(item.get(), true));
    stream.seek(int64_t(3) << 30, FSeekMode::kSet);
    EXPECT_FALSE(archive.writeObject(item.get(), false));
    EXPECT_EQ(archive.error, FArchive::kBadData);
}

TEST_F(FObjectArchiveTest, NestingBeyondAnyRealDocumentFailsInsteadOfExhaustingTheStack)
{
    for (int32_t depth : {FObjectArchive::kMaxNesting - 1, FObjectArchive::kMaxNesting + 5}) {
        SCOPED_TRACE(depth);
        FRef<ArcNode> head = FRef<ArcNode>::adopt(new ArcNode);
        ArcNode* tail = head.get();
        for (int32_t i = 1; i < depth; ++i) {
            tail->child = new ArcNode;
            tail = tail->child;
        }
        Input input(writeArchive(false, [&](FArchive& archive) { EXPECT_TRUE(archive.writeObject(head.get(), false)); }));
        FObjectArchive reader(&input.stream, false);
        CmObject* back = readAs(reader, "ArcNode", false);
        if (depth <= FObjectArchive::kMaxNesting) {
            EXPECT_NE(back, nullptr);
            EXPECT_EQ(reader.error, 0);
        } else {
            EXPECT_EQ(back, nullptr);
            EXPECT_NE(reader.error, 0);
        }
        if (back)
            back->release();
    }
}
