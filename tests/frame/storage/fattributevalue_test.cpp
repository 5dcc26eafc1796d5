// Attribute values and their tables: ownership flags on set, clear and copy, text reading, keyed
// comparisons, table setters, and the binary form with flags from damaged files normalised.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributetable.h"
#include "frame/storage/fattributevalue.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

int gLiveThings = 0;

// A shared object that counts its instances and stores one number.
class AttributeValueThing : public FShared {
    OX_CLASS(AttributeValueThing, FShared)
public:
    AttributeValueThing() { ++gLiveThings; }
    explicit AttributeValueThing(int32_t n) : number(n) { ++gLiveThings; }
    AttributeValueThing(const AttributeValueThing& other) : FShared(other), number(other.number) { ++gLiveThings; }
    ~AttributeValueThing() override { --gLiveThings; }
    bool writeTo(FArchive& archive) override { return archive.stream->writeInt32(number); }
    bool readFrom(FArchive& archive) override { return archive.stream->readInt32(&number); }
    int32_t number = 0;
};

constexpr uint32_t attributeValueFourChars(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

class FAttributeValueTest : public ::testing::Test {
protected:
    void SetUp() override { gLiveThings = 0; }
    void TearDown() override { EXPECT_EQ(gLiveThings, 0); }
};

TEST_F(FAttributeValueTest, ObjectOwnershipOnSetClearAndCopy)
{
    auto* thing = new AttributeValueThing(7);
    {
        FAttributeValue shared;
        shared.setObject(thing, FAttributeValue::kShared);
        EXPECT_EQ(thing->getRetainCount(), 2);
        shared.setObject(thing, FAttributeValue::kOwned); // the same pointer: nothing changes
        EXPECT_EQ(thing->getRetainCount(), 2);
        EXPECT_EQ(shared.getFlags(), FAttributeValue::kObject | FAttributeValue::kShared);
        FAttributeValue copy(shared);
        EXPECT_EQ(copy.getObject(), thing);
        EXPECT_EQ(thing->getRetainCount(), 3);

        FAttributeValue borrowed;
        borrowed.setObject(thing, 0);
        FAttributeValue borrowedCopy(borrowed);
        EXPECT_EQ(borrowedCopy.getObject(), thing);
        EXPECT_EQ(thing->getRetainCount(), 3);
    }
    EXPECT_EQ(thing->getRetainCount(), 1);

    FAttributeValue owned;
    owned.setObject(thing, FAttributeValue::kOwned);
    FAttributeValue ownedCopy(owned);
    ASSERT_NE(ownedCopy.getObject(), thing);
    EXPECT_EQ(static_cast<AttributeValueThing*>(ownedCopy.getObject())->number, 7);
    EXPECT_EQ(gLiveThings, 2);

    CmObject* taken = owned.takeObject();
    EXPECT_EQ(taken, thing);
    EXPECT_EQ(owned.getObject(), nullptr);
    EXPECT_EQ(owned.kind(), FAttributeValue::kObject);
    taken->release();
    EXPECT_EQ(owned.takeObject(), nullptr);
    FAttributeValue number;
    number.setInt64(3);
    EXPECT_EQ(number.takeObject(), nullptr);
}

TEST_F(FAttributeValueTest, TextsOwnedBorrowedAndCleared)
{
    char caller[] = "caller";
    FAttributeValue value;
    value.setString("one", false);
    EXPECT_STREQ(value.getText(), "one");
    const char* before = value.getText();
    value.setString("two", false); // written into the same string object
    EXPECT_STREQ(value.getText(), "two");
    (void)before;

    value.setString(caller, true);
    EXPECT_EQ(value.getText(), caller);
    EXPECT_EQ(value.getFlags(), FAttributeValue::kString | FAttributeValue::kBorrowed);
    FAttributeValue borrowedCopy(value);
    EXPECT_EQ(borrowedCopy.getText(), caller);

    value.setString(nullptr, true);
    EXPECT_EQ(value.getText(), nullptr);
    value.setString(nullptr, false);
    EXPECT_STREQ(value.getText(), "");
    EXPECT_EQ(value.getFlags(), FAttributeValue::kString);

    value.clear(); // a cleared string is a string without text
    EXPECT_EQ(value.kind(), FAttributeValue::kString);
    EXPECT_EQ(value.getText(), nullptr);
    FAttributeValue clearedCopy(value);
    EXPECT_STREQ(clearedCopy.getText(), "");

    value.setInt64(5);
    EXPECT_EQ(value.getText(), nullptr);
    EXPECT_EQ(value.getInt64(), 5);
    EXPECT_EQ(value.getObject(), nullptr);
}

TEST_F(FAttributeValueTest, TransientBitSurvivesSettersClearAndCopy)
{
    FAttributeValue value(true);
    auto check = [&value](const char* step) {
        EXPECT_TRUE(value.isTransient()) << step;
        FAttributeValue copy(value);
        EXPECT_TRUE(copy.isTransient()) << step;
    };
    value.setInt64(1);
    check("integer");
    value.setFloat(1.5);
    check("float");
    value.setString("x", false);
    check("string");
    auto* thing = new AttributeValueThing;
    value.setObject(thing, FAttributeValue::kOwned);
    check("object");
    value.clear();
    check("clear");
    EXPECT_FALSE(FAttributeValue().isTransient());
}

TEST_F(FAttributeValueTest, KeyedEntriesCompare)
{
    FStringIDAttribute tempo("Tempo"), lower("tempo"), same("Tempo"), none(nullptr), empty("");
    EXPECT_TRUE(tempo.isEqual(&same));
    EXPECT_FALSE(tempo.isEqual(&lower));
    EXPECT_TRUE(none.isEqual(&empty));
    EXPECT_EQ(none.getName().getBuffer(), nullptr);
    EXPECT_EQ(empty.getName().getBuffer(), nullptr);
    EXPECT_LT(tempo.compare(&lower), 0);
    setStringCaseSensitive(false);
    EXPECT_TRUE(tempo.isEqual(&lower));
    setStringCaseSensitive(true);

    FIntIDAttribute low(1), high(0x80000000u), other(1);
    EXPECT_TRUE(low.isEqual(&other));
    EXPECT_EQ(low.compare(&high), -1);
    EXPECT_EQ(high.compare(&low), 1);
    EXPECT_EQ(low.compare(&other), 0);
    EXPECT_FALSE(low.isEqual(&tempo));
}

TEST_F(FAttributeValueTest, TablesByNameAndById)
{
    FAttributeTable names;
    EXPECT_EQ(names.find("Tempo"), nullptr);
    EXPECT_EQ(names.indexOf("Tempo"), -1);
    EXPECT_EQ(names.items, nullptr);
    names.setInt64("Tempo", 120);
    names.setInt64("tempo", 60, true);
    names.setFloat("Tempo", 1.5, true); // existing entry keeps its own transient bit
    ASSERT_EQ(names.getItems()->getCount(), 2);
    EXPECT_EQ(names.indexOf("tempo"), 1);
    EXPECT_FALSE(names.find("Tempo")->isTransient());
    EXPECT_TRUE(names.find("tempo")->isTransient());
    EXPECT_EQ(names.find("Tempo")->getFloat(), 1.5);
    EXPECT_EQ(names.getItems()->getGrowBy(), 10);

    auto* thing = new AttributeValueThing;
    names.setObject("Thing", thing, FAttributeTable::kOwned);
    names.setObject("Missing", nullptr, FAttributeTable::kOwned);
    EXPECT_EQ(names.getItems()->getCount(), 3);
    names.setObject("Thing", nullptr, FAttributeTable::kOwned); // removes and deletes
    EXPECT_EQ(names.find("Thing"), nullptr);
    EXPECT_EQ(gLiveThings, 0);

    FSortedAttributeTable sorted;
    for (const char* name : {"b", "c", "a"})
        sorted.setString(name, name, false);
    EXPECT_EQ(static_cast<FStringIDAttribute*>(sorted.getItems()->at(0))->getName().compare("a"), 0);
    EXPECT_STREQ(sorted.find("c")->getText(), "c");

    FIntIDAttributeTable ids;
    ids.setInt64(0x80000001u, 1);
    ids.setInt64(attributeValueFourChars("Ctrl"), 2);
    ids.setInt64(5, 3);
    EXPECT_EQ(static_cast<FIntIDAttribute*>(ids.getItems()->at(0))->getID(), 5u);
    EXPECT_EQ(static_cast<FIntIDAttribute*>(ids.getItems()->at(2))->getID(), 0x80000001u);
    EXPECT_EQ(ids.find(attributeValueFourChars("Ctrl"))->getInt64(), 2);
    EXPECT_EQ(attributeValueFourChars("Ctrl") & 0xFF, uint32_t('C'));
}

// Writes the value through an archive and gives the bytes.
std::string attributeValueWritten(FAttributeValue& value, bool* ok, int16_t swap = 0)
{
    FMemoryStream stream;
    stream.swapBytes = swap;
    FObjectArchive out(&stream, true);
    *ok = value.writeTo(out);
    return std::string(stream.getBuffer() ? stream.getBuffer() : "", size_t(stream.getSize()));
}

TEST_F(FAttributeValueTest, BinaryFormRoundTrips)
{
    for (int16_t swap : {0, 1}) {
        FStringIDAttribute integer("n");
        integer.setInt64(-5);
        FIntIDAttribute real(attributeValueFourChars("DMAP"), true);
        real.setFloat(0.25);
        FStringIDAttribute text("t");
        text.setString("hello", false);
        FStringIDAttribute object("o");
        object.setObject(new AttributeValueThing(42), FAttributeValue::kOwned);

        FMemoryStream stream;
        stream.swapBytes = swap;
        {
            FObjectArchive out(&stream, true);
            ASSERT_TRUE(integer.writeTo(out));
            ASSERT_TRUE(real.writeTo(out));
            ASSERT_TRUE(text.writeTo(out));
            ASSERT_TRUE(object.writeTo(out));
        }
        // The name, then the flag word and the 64-bit integer.
        const std::string bytes(stream.getBuffer(), size_t(stream.getSize()));
        const std::string head = swap ? std::string("\0\0\0\x02n\0\0\x01", 8) : std::string("\x02\0\0\0n\0\x01\0", 8);
        EXPECT_EQ(bytes.substr(0, 8), head);

        stream.rewind();
        FObjectArchive in(&stream, false);
        FStringIDAttribute integerBack, textBack, objectBack;
        FIntIDAttribute realBack;
        ASSERT_TRUE(integerBack.readFrom(in));
        ASSERT_TRUE(realBack.readFrom(in));
        ASSERT_TRUE(textBack.readFrom(in));
        ASSERT_TRUE(objectBack.readFrom(in));
        EXPECT_EQ(integerBack.getName().compare("n"), 0);
        EXPECT_EQ(integerBack.getInt64(), -5);
        EXPECT_EQ(realBack.getID(), attributeValueFourChars("DMAP"));
        EXPECT_EQ(realBack.getFloat(), 0.25);
        EXPECT_TRUE(realBack.isTransient());
        EXPECT_STREQ(textBack.getText(), "hello");
        ASSERT_NE(objectBack.getObject(), nullptr);
        EXPECT_EQ(static_cast<AttributeValueThing*>(objectBack.getObject())->number, 42);
    }
}

TEST_F(FAttributeValueTest, ANumberCutShortFailsAndLeavesTheValueEmpty)
{
    FAttributeValue integer;
    integer.setInt64(-5);
    FAttributeValue real;
    real.setFloat(0.25);
    for (FAttributeValue* value : {&integer, &real}) {
        bool ok = false;
        const std::string bytes = attributeValueWritten(*value, &ok);
        ASSERT_TRUE(ok);
        // The flag word and three of the eight bytes of the number.
        FMemoryStream cut(bytes.data(), 5);
        FObjectArchive in(&cut, false);
        FAttributeValue back;
        EXPECT_FALSE(back.readFrom(in));
        EXPECT_EQ(back.kind(), 0);
    }
}

TEST_F(FAttributeValueTest, WritingBorrowedOrEmptyFailsAfterTheFlagWord)
{
    FAttributeValue borrowed;
    borrowed.setString("caller", true);
    bool ok = true;
    EXPECT_EQ(attributeValueWritten(borrowed, &ok), std::string("\x18\0", 2));
    EXPECT_FALSE(ok);
    FAttributeValue empty;
    EXPECT_EQ(attributeValueWritten(empty, &ok), std::string("\0\0", 2));
    EXPECT_FALSE(ok);
}

TEST_F(FAttributeValueTest, FlagsFromAFileAreNormalised)
{
    // An owned string written, then its flag word altered as a damaged or hostile file would.
    FAttributeValue text;
    text.setString("data", false);
    FAttributeValue object;
    FRef<AttributeValueThing> thing = FRef<AttributeValueThing>::adopt(new AttributeValueThing(3));
    object.setObject(thing.get(), FAttributeValue::kShared);
    bool ok = false;
    const std::string textBytes = attributeValueWritten(text, &ok);
    ASSERT_TRUE(ok);
    const std::string objectBytes = attributeValueWritten(object, &ok);
    ASSERT_TRUE(ok);

    struct Case {
        const char* what;
        const std::string* bytes;
        uint16_t storedFlags;
        bool readOk;
        uint16_t flagsAfter;
    };
    const Case cases[] = {
        {"string marked borrowed", &textBytes, 0x0018, true, FAttributeValue::kString},
        {"string marked owned object", &textBytes, 0x0028, true, FAttributeValue::kString},
        {"transient string", &textBytes, 0x0048, true, FAttributeValue::kString | FAttributeValue::kTransient},
        {"object marked borrowed", &objectBytes, 0x0002, true, FAttributeValue::kObject | FAttributeValue::kShared},
        {"object marked owned", &objectBytes, 0x0022, true, FAttributeValue::kObject | FAttributeValue::kOwned},
        {"two kinds", &textBytes, 0x000A, false, 0},
        {"no kind", &textBytes, 0x0030, false, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = *c.bytes;
        bytes[0] = char(c.storedFlags & 0xFF);
        bytes[1] = char(c.storedFlags >> 8);
        FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
        FObjectArchive in(&stream, false);
        FAttributeValue value;
        value.setObject(new AttributeValueThing, FAttributeValue::kOwned); // released by the read
        EXPECT_EQ(value.readFrom(in), c.readOk) << c.what;
        EXPECT_EQ(value.getFlags(), c.flagsAfter) << c.what;
        if (c.readOk && value.kind() == FAttributeValue::kString) {
            EXPECT_STREQ(value.getText(), "data") << c.what;
        }
    }
    // Every object read was released with its value: the fixture checks the count.
}

} // namespace

OX_REGISTER_CLASS(AttributeValueThing, 0)
