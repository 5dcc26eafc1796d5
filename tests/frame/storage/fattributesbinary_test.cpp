// The binary form of attribute sets: the byte layout, round trips of every kind of entry in both
// byte orders (byte for byte on rewriting), objects the archive skips, merging into a set, and
// damaged data (cut at every offset, huge counts, bad codes, deep nesting) failing cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "collect/cmbuffer.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

int gLiveParts = 0;

class AttributeBinaryPart : public FShared {
    OX_CLASS(AttributeBinaryPart, FShared)
public:
    AttributeBinaryPart() { ++gLiveParts; }
    explicit AttributeBinaryPart(int32_t n) : n(n) { ++gLiveParts; }
    AttributeBinaryPart(const AttributeBinaryPart& other) : FShared(other), n(other.n) { ++gLiveParts; }
    ~AttributeBinaryPart() override { --gLiveParts; }
    bool writeTo(FArchive& archive) override { return archive.stream->writeInt32(n); }
    // A negative number stands for an object that cannot read itself back.
    bool readFrom(FArchive& archive) override { return archive.stream->readInt32(&n) && n >= 0; }
    int32_t n = 0;
};

// Registered but without a default constructor: its objects cannot be made by name.
class AttributeUnmakeablePart : public FShared {
    OX_CLASS(AttributeUnmakeablePart, FShared)
public:
    explicit AttributeUnmakeablePart(int32_t) {}
    bool writeTo(FArchive& archive) override { return archive.stream->writeInt32(77); }
};

class FAttributesBinaryTest : public ::testing::Test {
protected:
    void SetUp() override { gLiveParts = 0; }
    void TearDown() override { EXPECT_EQ(gLiveParts, 0); }
};

std::string attributesBinaryBytesOf(const FMemoryStream& stream)
{
    return std::string(stream.getBuffer() ? stream.getBuffer() : "", size_t(stream.getSize()));
}

// The set's own writeTo output on a fresh archive.
std::string writeSet(FAttributes& set, int16_t swap = 0)
{
    FMemoryStream stream;
    stream.swapBytes = swap;
    FObjectArchive out(&stream, true);
    EXPECT_TRUE(set.writeTo(out));
    EXPECT_EQ(out.error, 0);
    return attributesBinaryBytesOf(stream);
}

// Reads the bytes into the set with its own readFrom; gives the result and the archive's error.
bool readSet(const std::string& bytes, FAttributes& set, int16_t swap = 0, int32_t* error = nullptr)
{
    FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    stream.swapBytes = swap;
    FObjectArchive in(&stream, false);
    const bool ok = set.readFrom(in);
    if (error)
        *error = in.error;
    return ok;
}

std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

const char* gTexts[] = {"first", nullptr, ""};

// A sample with every kind of entry that rewrites to the same bytes.
FAttributes* makeSample()
{
    auto* set = new FAttributes;
    set->setInt64("int", -3);
    set->setFloat("float", 0.75);
    set->setCString("text", "hello");
    set->setString("empty", CmCString());
    set->getTable().setInt64("transient", 9, true);
    set->appendInt("ints", 1);
    set->appendInt("ints", INT64_MIN);
    set->appendFloat("floats", -1.5);
    for (const char* text : gTexts)
        set->appendString("strings", text);
    set->appendString("objectStrings", "s1", true);
    auto* inner = new FAttributes;
    inner->setInt64("deep", 1);
    inner->appendInt("deepList", 2);
    set->setAttributes("nested", inner);
    auto* sub = new FAttributes;
    sub->setCString("k", "v");
    set->appendAttributes("subs", sub);
    set->appendAttributes("subs", new FAttributes);
    set->setBinary("copied", "\x00\x01\x02", 3, true);
    static const char borrowed[] = "borrowed bytes";
    set->setBinary("borrowed", borrowed, 14, false);
    set->getTable().setObject("part", new AttributeBinaryPart(5), FAttributeTable::kOwned);
    return set;
}

TEST_F(FAttributesBinaryTest, Layout)
{
    FAttributes set;
    set.setInt64("a", 1);
    set.setFloat("b", 0.5);
    const std::string expected = le32(2) + le32(2) + std::string("a\0", 2) + le16(1) +
                                 std::string("\x01\0\0\0\0\0\0\0", 8) + le32(2) + std::string("b\0", 2) + le16(4) +
                                 std::string("\0\0\0\0\0\0\xE0\x3F", 8);
    EXPECT_EQ(writeSet(set), expected);

    // Swapped: every number big-endian, the string bytes unchanged.
    const std::string swapped = writeSet(set, 1);
    EXPECT_EQ(swapped.substr(0, 10), std::string("\0\0\0\x02\0\0\0\x02" "a\0", 10));
    EXPECT_EQ(swapped.substr(10, 2), std::string("\0\x01", 2));

    FAttributes text;
    text.setCString("t", "xyz");
    EXPECT_EQ(writeSet(text), le32(1) + le32(2) + std::string("t\0", 2) + le16(8) + le32(3) + "xyz");
}

TEST_F(FAttributesBinaryTest, RoundTripsEveryKindInBothByteOrders)
{
    for (int16_t swap : {0, 1}) {
        FRef<FAttributes> sample = FRef<FAttributes>::adopt(makeSample());
        const std::string bytes = writeSet(*sample, swap);
        FRef<FAttributes> back = FRef<FAttributes>::adopt(new FAttributes);
        ASSERT_TRUE(readSet(bytes, *back, swap));
        EXPECT_EQ(writeSet(*back, swap), bytes) << "swap " << swap;

        EXPECT_EQ(back->getInt64Value("int"), -3);
        EXPECT_EQ(back->getDoubleValue("float"), 0.75);
        EXPECT_STREQ(back->getCString("text"), "hello");
        EXPECT_STREQ(back->getCString("empty"), "");
        EXPECT_EQ(back->getInt64Value("transient"), 9); // written like any other entry
        int64_t i = 0;
        ASSERT_TRUE(back->getNextInt("ints", &i));
        ASSERT_TRUE(back->getNextInt("ints", &i));
        EXPECT_EQ(i, INT64_MIN);
        double d = 0;
        ASSERT_TRUE(back->getNextFloat("floats", &d));
        EXPECT_EQ(d, -1.5);

        // Borrowed texts come back as string objects, read in order and consumed.
        EXPECT_TRUE(back->getObject("strings")->isClass("CmLinkedList"));
        CmCString s;
        for (const char* expected : {"first", "", ""}) {
            ASSERT_TRUE(back->getNextString("strings", s));
            EXPECT_STREQ(s.getText(), expected);
        }
        EXPECT_FALSE(back->getNextString("strings", s));
        ASSERT_TRUE(back->getNextString("objectStrings", s));
        EXPECT_STREQ(s.getText(), "s1");

        FAttributes* inner = back->getAttributes("nested");
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getInt64Value("deep"), 1);
        ASSERT_TRUE(inner->getNextInt("deepList", &i));
        EXPECT_EQ(i, 2);
        FAttributes* sub = back->getNextAttributes("subs");
        ASSERT_NE(sub, nullptr);
        EXPECT_STREQ(sub->getCString("k"), "v");
        sub->release();

        // Byte blocks come back as memory streams with the same bytes.
        FRef<CmObject> stream = FRef<CmObject>::adopt(back->getObject("copied", "FMemoryStream"));
        EXPECT_TRUE(stream);
        char block[14] = {};
        ASSERT_TRUE(back->getBinary("borrowed", block, 14));
        EXPECT_EQ(std::string(block, 14), "borrowed bytes");
        ASSERT_EQ(back->getBinarySize("copied"), 3);

        auto* part = static_cast<AttributeBinaryPart*>(back->getObject("part", "AttributeBinaryPart"));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->n, 5);
    }
}

TEST_F(FAttributesBinaryTest, SetsInsideObjectArchives)
{
    FRef<FAttributes> sample = FRef<FAttributes>::adopt(makeSample());
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(out.writeObject(sample.get(), true));
    }
    // "Attributes" is the persistent name that creates sets again.
    const FClass* byAlias = FClassRegistry::get()->find("Attributes");
    ASSERT_NE(byAlias, nullptr);
    FRef<CmObject> made = FRef<CmObject>::adopt(byAlias->createObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isClass("FAttributes"));
    EXPECT_STREQ(FAttributes::classObject().getPersistentName(), "Attributes");
    stream.rewind();
    FObjectArchive in(&stream, false);
    FRef<CmObject> back = FRef<CmObject>::adopt(in.readObject("FAttributes", true));
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<FAttributes*>(back.get())->getInt64Value("int"), -3);
}

TEST_F(FAttributesBinaryTest, ObjectListsAndSkippedObjects)
{
    FAttributes set;
    AttributeBinaryPart a(1), bad(-1), c(3);
    AttributeUnmakeablePart unmakeable(0);
    set.appendObject("list", &a);
    set.appendObject("list", &unmakeable);
    set.appendObject("list", &bad);
    set.appendObject("list", &c);
    set.setObject("single", &unmakeable);
    set.setObject("failing", &bad);
    set.setInt64("after", 42);
    const std::string bytes = writeSet(set);

    FAttributes back;
    back.setInt64("single", 5); // a skipped object leaves an entry as it was
    int32_t error = 1;
    ASSERT_TRUE(readSet(bytes, back, 0, &error));
    EXPECT_EQ(error, 0);
    auto* list = static_cast<CmLinkedList*>(back.getObject("list", "CmLinkedList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(static_cast<AttributeBinaryPart*>(list->at(1))->n, 3);
    EXPECT_EQ(back.getInt64Value("single"), 5);
    EXPECT_FALSE(back.contains("failing"));
    EXPECT_EQ(back.getInt64Value("after"), 42);

    // A null object is written as one and removes an entry of its name.
    FAttributes withNull;
    withNull.getTable().setObject("gone", &a, FAttributeTable::kBorrowed);
    withNull.getItems();
    std::string nullBytes = writeSet(withNull);
    FAttributes target;
    target.setInt64("gone", 1);
    // Rewrite the object slot as a null slot.
    const size_t slot = 4 + 4 + 5 + 2 + 2;
    nullBytes = nullBytes.substr(0, slot) + le32(0);
    ASSERT_TRUE(readSet(nullBytes, target));
    EXPECT_FALSE(target.contains("gone"));
}

TEST_F(FAttributesBinaryTest, ReadingMergesIntoTheSet)
{
    FAttributes source;
    source.setInt64("b", 2);
    source.setCString("new", "n");
    FAttributes target;
    target.setInt64("a", 1);
    target.setCString("b", "old");
    target.setInt64("c", 3);
    ASSERT_TRUE(readSet(writeSet(source), target));
    ASSERT_EQ(target.getItems()->getCount(), 4);
    auto nameAt = [&target](int32_t i) {
        return std::string(static_cast<FStringIDAttribute*>(target.getItems()->at(i))->getName().getText());
    };
    EXPECT_EQ(nameAt(1), "b");
    EXPECT_EQ(target.getInt64Value("b"), 2);
    EXPECT_EQ(nameAt(3), "new");
}

TEST_F(FAttributesBinaryTest, StringLengthLimit)
{
    FAttributes set;
    set.setString("s", CmCString('x', 10000));
    FAttributes back;
    ASSERT_TRUE(readSet(writeSet(set), back));
    EXPECT_EQ(CmCString(back.getCString("s")).getLength(), 10000);

    set.setString("s", CmCString('x', 10001));
    FAttributes tooLong;
    EXPECT_FALSE(readSet(writeSet(set), tooLong));
}

// One entry "L" holding an object of the sub-code, with its count word at offset 14.
std::string oneEntry(uint16_t kind, uint16_t code, const std::string& payload)
{
    return le32(1) + le32(2) + std::string("L\0", 2) + le16(kind) + le16(code) + payload;
}

TEST_F(FAttributesBinaryTest, DamagedDataFails)
{
    const uint32_t huge = 0x7FFFFFFF;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"huge entry count", le32(huge) + le32(2) + std::string("a\0", 2) + le16(1) + std::string(8, '\0')},
        {"negative entry count", le32(0xFFFFFFFF)},
        {"bad kind", le32(1) + le32(2) + std::string("a\0", 2) + le16(3)},
        {"negative string length", le32(1) + le32(2) + std::string("a\0", 2) + le16(8) + le32(0xFFFFFFFF)},
        {"string beyond the data", le32(1) + le32(2) + std::string("a\0", 2) + le16(8) + le32(50) + "abc"},
        {"bad sub-code", oneEntry(2, 9, "")},
        {"sub-code 0", oneEntry(2, 0, "")},
        {"huge object list", oneEntry(2, 1, le32(huge) + le32(0))},
        {"huge integer list", oneEntry(2, 2, le32(huge) + std::string(8, '\0'))},
        {"huge float list", oneEntry(2, 3, le32(huge) + std::string(8, '\0'))},
        {"huge string list", oneEntry(2, 4, le32(huge) + le32(1) + std::string(1, '\0'))},
        {"string list item too long", oneEntry(2, 4, le32(1) + le32(20000) + std::string(20000, 'x'))},
        {"huge sub list", oneEntry(2, 5, le32(huge) + le32(0))},
        {"huge nested count", oneEntry(2, 6, le32(huge) + le32(0))},
        {"huge byte block", oneEntry(2, 7, le32(huge) + "abc")},
        {"negative byte block", oneEntry(2, 7, le32(0xFFFFFFF0))},
        {"failing nested set", oneEntry(2, 6, le32(1) + le32(2) + std::string("x\0", 2) + le16(5)) + le32(0)},
        {"failing set in a sub list", oneEntry(2, 5, le32(2) + le32(1) + le32(0xFFFFFFFF)) + le32(0)},
        {"object slot cut", oneEntry(2, 8, std::string("\x05\0", 2))},
        {"unreadable class declaration", oneEntry(2, 8, le32(0xFFFFFFFE) + le32(huge) + "x") + le32(0)},
    };
    for (const Case& c : cases) {
        FAttributes set;
        set.setInt64("kept", 1);
        EXPECT_FALSE(readSet(c.bytes, set)) << c.what;
        EXPECT_EQ(set.getInt64Value("kept"), 1) << c.what;
    }
}

TEST_F(FAttributesBinaryTest, DeepNestingIsRefused)
{
    // Thousands of sets each holding the next: the reader stops before the stack runs out.
    std::string bytes;
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        bytes += oneEntry(2, 6, "");
    bytes += le32(0);
    FAttributes set;
    EXPECT_FALSE(readSet(bytes, set));

    std::string shallow;
    for (int i = 0; i < 10; ++i)
        shallow += oneEntry(2, 6, "");
    shallow += le32(0);
    FAttributes ok;
    EXPECT_TRUE(readSet(shallow, ok));
}

TEST_F(FAttributesBinaryTest, EveryCutOfTheSampleFails)
{
    for (int16_t swap : {0, 1}) {
        FRef<FAttributes> sample = FRef<FAttributes>::adopt(makeSample());
        // The sample both as a set's own output and as an object in an archive.
        const std::string own = writeSet(*sample, swap);
        FMemoryStream archived;
        archived.swapBytes = swap;
        {
            FObjectArchive out(&archived, true);
            ASSERT_TRUE(out.writeObject(sample.get(), true));
        }
        const std::string slot = attributesBinaryBytesOf(archived);

        for (size_t cut = 0; cut < own.size(); ++cut) {
            FAttributes set;
            int32_t error = 0;
            const bool ok = readSet(own.substr(0, cut), set, swap, &error);
            EXPECT_FALSE(ok) << "own form cut at " << cut;
        }
        for (size_t cut = 0; cut < slot.size(); ++cut) {
            const std::string part = slot.substr(0, cut);
            FMemoryStream stream(part.data(), int64_t(part.size()));
            stream.swapBytes = swap;
            FObjectArchive in(&stream, false);
            CmObject* back = in.readObject("FAttributes", true);
            EXPECT_EQ(back, nullptr) << "archived form cut at " << cut;
            if (back)
                back->release();
        }
    }
}

} // namespace

OX_REGISTER_CLASS(AttributeBinaryPart, 0)
OX_REGISTER_CLASS(AttributeUnmakeablePart, 0)
