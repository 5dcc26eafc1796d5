// The indexed archive: one numbering of classes and shared objects, versions, and damaged input.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"

namespace {

int gLive = 0;
int32_t gVersionSeen = -1;

class IxLeaf : public FShared {
    OX_CLASS(IxLeaf, FShared)
public:
    IxLeaf() { ++gLive; }
    IxLeaf(const IxLeaf& other) : FShared(other), value(other.value) { ++gLive; }
    ~IxLeaf() override { --gLive; }
    bool writeTo(FArchive& archive) override { return archive.stream->writeLong(value); }
    bool readFrom(FArchive& archive) override
    {
        gVersionSeen = archive.getVersion();
        return archive.stream->readLong(&value) && value >= 0; // a negative value is "damaged"
    }
    int32_t value = 0;
};
OX_REGISTER_CLASS(IxLeaf, 3)

// Holds two references, which may be the same object or itself.
class IxPair : public FShared {
    OX_CLASS(IxPair, FShared)
public:
    IxPair() { ++gLive; }
    IxPair(const IxPair& other) : FShared(other) { ++gLive; }
    ~IxPair() override
    {
        --gLive;
        set(first, nullptr);
        set(second, nullptr);
    }
    static void set(CmObject*& slot, CmObject* value)
    {
        if (value)
            value->retain();
        if (slot)
            slot->release();
        slot = value;
    }
    bool writeTo(FArchive& archive) override
    {
        return archive.writeObject(first, true) && archive.writeObject(second, true);
    }
    bool readFrom(FArchive& archive) override
    {
        first = archive.readObject(nullptr, true);
        second = archive.readObject(nullptr, true);
        return archive.error == 0;
    }
    CmObject* first = nullptr;
    CmObject* second = nullptr;
};
OX_REGISTER_CLASS(IxPair, 0)

std::vector<uint8_t> indexedArchiveBytesOf(const FMemoryStream& stream)
{
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getBuffer());
    return data ? std::vector<uint8_t>(data, data + stream.getSize()) : std::vector<uint8_t>{};
}

int32_t wordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class IndexedArchive : public ::testing::Test {
protected:
    void SetUp() override { gLive = 0; }
    void TearDown() override { EXPECT_EQ(gLive, 0) << "objects leaked or released twice"; }
};

} // namespace

TEST_F(IndexedArchive, ClassesAndSharedObjectsShareOneNumbering)
{
    FRef<IxLeaf> leaf = FRef<IxLeaf>::adopt(new IxLeaf);
    leaf->value = 7;
    FRef<IxLeaf> other = FRef<IxLeaf>::adopt(new IxLeaf);
    other->value = 8;
    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(leaf.get(), true));  // class 1, object 2
        ASSERT_TRUE(writer.writeObject(leaf.get(), true));  // reference 2
        ASSERT_TRUE(writer.writeObject(other.get(), true)); // class reference 1, object 3
        ASSERT_TRUE(writer.writeObject(nullptr, true));
    }
    const auto bytes = indexedArchiveBytesOf(stream);
    // -1, "IxLeaf" (7 with terminator), version 3, body 7; then 2; then 0x80000001, body 8; then 0.
    ASSERT_EQ(bytes.size(), 4u + 4 + 7 + 2 + 4 + 4 + 4 + 4 + 4);
    EXPECT_EQ(wordAt(bytes, 0), -1);
    EXPECT_EQ(wordAt(bytes, 4), 7);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "IxLeaf", 7), 0);
    EXPECT_EQ(bytes[15], 3);
    EXPECT_EQ(wordAt(bytes, 17), 7);
    EXPECT_EQ(wordAt(bytes, 21), 2);
    EXPECT_EQ(static_cast<uint32_t>(wordAt(bytes, 25)), 0x80000001u);
    EXPECT_EQ(wordAt(bytes, 29), 8);
    EXPECT_EQ(wordAt(bytes, 33), 0);

    stream.rewind();
    FIndexedArchive reader(&stream, false);
    gVersionSeen = -1;
    reader.version = 42;
    FRef<CmObject> first = FRef<CmObject>::adopt(reader.readObject("IxLeaf", true));
    EXPECT_EQ(gVersionSeen, 3) << "the stored class version while the object reads";
    EXPECT_EQ(reader.version, 42) << "and the earlier one afterwards";
    FRef<CmObject> again = FRef<CmObject>::adopt(reader.readObject("IxLeaf", true));
    FRef<CmObject> third = FRef<CmObject>::adopt(reader.readObject("IxLeaf", true));
    EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(first->getRetainCount(), 3) << "each result and the archive's list";
    EXPECT_EQ(static_cast<IxLeaf*>(third.get())->value, 8);
    EXPECT_EQ(reader.error, 0);
}

TEST_F(IndexedArchive, UnsharedWritesRepeatTheObjectAndNumberOnlyClasses)
{
    FRef<IxLeaf> leaf = FRef<IxLeaf>::adopt(new IxLeaf);
    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        writer.writeObject(leaf.get(), false);
        writer.writeObject(leaf.get(), false);
        EXPECT_EQ(writer.findIndex(leaf.get()), 0);
        EXPECT_EQ(writer.findIndex(&IxLeaf::classObject()), 1);
    }
    stream.rewind();
    FIndexedArchive reader(&stream, false);
    FRef<CmObject> a = FRef<CmObject>::adopt(reader.readObject(nullptr, false));
    FRef<CmObject> b = FRef<CmObject>::adopt(reader.readObject(nullptr, false));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
}

TEST_F(IndexedArchive, CyclesResolveAndBigEndianRoundTrips)
{
    FRef<IxPair> pair = FRef<IxPair>::adopt(new IxPair);
    IxPair::set(pair->first, pair.get()); // refers to itself
    FRef<IxLeaf> leaf = FRef<IxLeaf>::adopt(new IxLeaf);
    leaf->value = 5;
    IxPair::set(pair->second, leaf.get());
    FMemoryStream stream;
    stream.swapBytes = 1;
    {
        FIndexedArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(pair.get(), true));
    }
    EXPECT_EQ(indexedArchiveBytesOf(stream)[3], 0xFF);
    stream.rewind();
    FIndexedArchive reader(&stream, false);
    auto* back = static_cast<IxPair*>(reader.readObject("IxPair", true));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->first, back);
    EXPECT_EQ(static_cast<IxLeaf*>(back->second)->value, 5);
    IxPair::set(back->first, nullptr); // break the cycle
    back->release();
    IxPair::set(pair->first, nullptr);
}

TEST_F(IndexedArchive, LaterReferencesReachObjectsThatTheirFirstReadersReleased)
{
    FRef<IxLeaf> leaf = FRef<IxLeaf>::adopt(new IxLeaf);
    leaf->value = 8;
    FRef<IxPair> pair = FRef<IxPair>::adopt(new IxPair);
    IxPair::set(pair->first, leaf.get());
    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(leaf.get(), true));
        ASSERT_TRUE(writer.writeObject(pair.get(), true));
    }
    stream.rewind();
    IxPair* back = nullptr;
    {
        FIndexedArchive reader(&stream, false);
        reader.readObject("IxLeaf", true)->release(); // dropped by a reader that did not want it
        back = static_cast<IxPair*>(reader.readObject("IxPair", true));
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->first, nullptr);
        EXPECT_EQ(static_cast<IxLeaf*>(back->first)->value, 8);
    }
    EXPECT_EQ(back->first->getRetainCount(), 1) << "the archive gives up its references when it ends";
    back->release();
}

TEST_F(IndexedArchive, DamagedInputFailsWithItsCode)
{
    // Class declaration of IxLeaf: -1, length 7, "IxLeaf\0", version (2 bytes).
    auto leafDeclaration = [](FMemoryStream& s, int32_t body) {
        EXPECT_TRUE(s.writeLong(-1));
        EXPECT_TRUE(s.writeString("IxLeaf"));
        EXPECT_TRUE(s.writeInt16(3));
        EXPECT_TRUE(s.writeLong(body));
    };
    {
        FMemoryStream s;
        EXPECT_TRUE(s.writeLong(-1));
        EXPECT_TRUE(s.writeString("NoSuchClass"));
        EXPECT_TRUE(s.writeInt16(0));
        s.rewind();
        FIndexedArchive reader(&s, false);
        EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
        EXPECT_EQ(reader.error, FArchive::kBadData) << "unknown class";
    }
    {
        FMemoryStream s;
        EXPECT_TRUE(s.writeLong(5));
        s.rewind();
        FIndexedArchive reader(&s, false);
        EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
        EXPECT_EQ(reader.error, FArchive::kBadData) << "object number beyond the table";
    }
    {
        FMemoryStream s;
        leafDeclaration(s, 1);
        EXPECT_TRUE(s.writeLong(1)); // number 1 is the class, not an object
        s.rewind();
        FIndexedArchive reader(&s, false);
        FRef<CmObject> leaf = FRef<CmObject>::adopt(reader.readObject(nullptr, true));
        EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
        EXPECT_EQ(reader.error, FArchive::kBadData) << "object reference to a class";
    }
    {
        FMemoryStream s;
        leafDeclaration(s, 1);
        EXPECT_TRUE(s.writeLong(static_cast<int32_t>(0x80000002u))); // number 2 is the object, not a class
        s.rewind();
        FIndexedArchive reader(&s, false);
        FRef<CmObject> leaf = FRef<CmObject>::adopt(reader.readObject(nullptr, true));
        EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
        EXPECT_EQ(reader.error, FArchive::kBadData) << "class reference to an object";
    }
    {
        FMemoryStream s;
        leafDeclaration(s, 1);
        s.rewind();
        FIndexedArchive reader(&s, false);
        EXPECT_EQ(reader.readObject("IxPair", true), nullptr);
        EXPECT_EQ(reader.error, FArchive::kWrongClass) << "not of the expected kind: nothing made";
    }
    {
        FMemoryStream s;
        leafDeclaration(s, -4); // the leaf's readFrom refuses it
        EXPECT_TRUE(s.writeLong(2));
        s.rewind();
        FIndexedArchive reader(&s, false);
        EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
        EXPECT_EQ(reader.error, FArchive::kReadFromFailed);
        EXPECT_EQ(reader.readObject(nullptr, true), nullptr) << "nothing is read after an error";
    }
    {
        FMemoryStream s;
        EXPECT_TRUE(s.writeLong(-1));
        EXPECT_TRUE(s.writeLong(0x7FFFFFFF)); // a class name longer than the data
        s.rewind();
        FIndexedArchive reader(&s, false);
        EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
        EXPECT_EQ(reader.error, FArchive::kBadData);
    }
}

TEST_F(IndexedArchive, TruncatedDataFailsCleanlyAtEveryLength)
{
    FRef<IxPair> pair = FRef<IxPair>::adopt(new IxPair);
    FRef<IxLeaf> leaf = FRef<IxLeaf>::adopt(new IxLeaf);
    IxPair::set(pair->first, leaf.get());
    IxPair::set(pair->second, leaf.get());
    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        writer.writeObject(pair.get(), true);
    }
    const auto bytes = indexedArchiveBytesOf(stream);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        FMemoryStream input(bytes.data(), static_cast<int64_t>(cut));
        FIndexedArchive reader(&input, false);
        CmObject* back = reader.readObject(nullptr, true);
        EXPECT_EQ(back, nullptr) << "cut at " << cut;
        EXPECT_NE(reader.error, 0) << "cut at " << cut;
        if (back)
            back->release();
    }
}
