// Attribute sets: conversions between numbers and texts (in the C locale whatever the user's),
// texts, objects, byte blocks, object states, copying, and sharing entries through store and restore.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "collect/cmbuffer.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "support/missingtool.h"

namespace {

int gLivePoints = 0;

// Stores itself as two attributes; refuses to store when x is negative.
class AttributeStatePoint : public FShared {
    OX_CLASS(AttributeStatePoint, FShared)
public:
    AttributeStatePoint() { ++gLivePoints; }
    AttributeStatePoint(int64_t x, double y) : x(x), y(y) { ++gLivePoints; }
    AttributeStatePoint(const AttributeStatePoint& other) : FShared(other), x(other.x), y(other.y) { ++gLivePoints; }
    ~AttributeStatePoint() override { --gLivePoints; }
    bool store(FAttributes& attributes) override
    {
        return x >= 0 && attributes.setInt64("x", x) && attributes.setFloat("y", y);
    }
    bool restore(FAttributes& attributes) override
    {
        return attributes.getInt64("x", &x) && attributes.getDouble("y", &y);
    }
    int64_t x = 0;
    double y = 0.0;
};

class FAttributesTest : public ::testing::Test {
protected:
    void SetUp() override { gLivePoints = 0; }
    void TearDown() override { EXPECT_EQ(gLivePoints, 0); }
};

TEST_F(FAttributesTest, ConversionsOnGet)
{
    struct Case {
        const char* what;
        int kind; // 1 integer, 4 float, 8 text
        int64_t integer;
        double real;
        const char* text;
        bool intOk;
        int64_t asInt;
        bool doubleOk;
        double asDouble;
    };
    const Case cases[] = {
        {"integer", 1, -7, 0, nullptr, true, -7, true, -7.0},
        {"float truncates up", 4, 0, 2.9, nullptr, true, 2, true, 2.9},
        {"float truncates toward zero", 4, 0, -2.9, nullptr, true, -2, true, -2.9},
        {"huge float holds the limit", 4, 0, 1e300, nullptr, true, INT64_MAX, true, 1e300},
        {"text 42", 8, 0, 0, "42", true, 42, true, 42.0},
        {"text 4.5", 8, 0, 0, "4.5", true, 4, true, 4.5},
        {"leading blanks and trailing text", 8, 0, 0, "  -12abc", true, -12, true, -12.0},
        {"64-bit text", 8, 0, 0, "9000000000", true, 9000000000LL, true, 9e9},
        {"text beyond 64 bits", 8, 0, 0, "99999999999999999999", true, INT64_MAX, true, 1e20},
        {"plus sign", 8, 0, 0, "+3", true, 3, true, 3.0},
        {"no number", 8, 0, 0, "abc", false, 0, false, 0},
        {"empty text", 8, 0, 0, "", false, 0, false, 0},
        {"exponent", 8, 0, 0, "1e3", true, 1, true, 1000.0},
    };
    for (const Case& c : cases) {
        FAttributes set;
        if (c.kind == 1)
            set.setInt64("v", c.integer);
        else if (c.kind == 4)
            set.setFloat("v", c.real);
        else
            set.setCString("v", c.text);
        int64_t i = 99;
        double d = 99.0;
        EXPECT_EQ(set.getInt64("v", &i), c.intOk) << c.what;
        EXPECT_EQ(i, c.intOk ? c.asInt : 99) << c.what;
        EXPECT_EQ(set.getDouble("v", &d), c.doubleOk) << c.what;
        EXPECT_EQ(d, c.doubleOk ? c.asDouble : 99.0) << c.what;
        EXPECT_EQ(set.getInt64Value("v"), c.intOk ? c.asInt : 0) << c.what;
        EXPECT_EQ(set.getDoubleValue("v"), c.doubleOk ? c.asDouble : 0.0) << c.what;
    }
    FAttributes set;
    int64_t untouched = 5;
    EXPECT_FALSE(set.getInt64("missing", &untouched));
    auto* point = new AttributeStatePoint;
    set.setObject("object", point);
    EXPECT_FALSE(set.getInt64("object", &untouched));
    EXPECT_EQ(untouched, 5);
    point->release();
}

TEST_F(FAttributesTest, TextsParseInTheCLocaleWhateverTheUserLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        SKIP_FOR_MISSING_TOOL() << "no German locale installed";
    FAttributes set;
    set.setCString("v", "1.5");
    double d = 0;
    const bool ok = set.getDouble("v", &d);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(d, 1.5);
}

TEST_F(FAttributesTest, NarrowGettersKeepTheLowBits)
{
    FAttributes set;
    set.setInt64("v", 0x1234567890LL);
    set.setInt64("minus", -1);
    set.setCString("seven", "7");
    int8_t i8 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    ASSERT_TRUE(set.getInt8("v", &i8));
    EXPECT_EQ(i8, int8_t(0x90));
    ASSERT_TRUE(set.getUInt16("v", &u16));
    EXPECT_EQ(u16, 0x7890);
    ASSERT_TRUE(set.getLong("v", &i32));
    EXPECT_EQ(i32, 0x34567890);
    ASSERT_TRUE(set.getULong("minus", &u32));
    EXPECT_EQ(u32, 0xFFFFFFFFu);

    bool flag = true;
    ASSERT_TRUE(set.getBool("minus", &flag));
    EXPECT_FALSE(flag);
    ASSERT_TRUE(set.getBool("seven", &flag));
    EXPECT_TRUE(flag);
    float f = 0;
    ASSERT_TRUE(set.getFloat("seven", &f));
    EXPECT_EQ(f, 7.0f);
    EXPECT_FALSE(set.getUInt8("missing", nullptr));
}

TEST_F(FAttributesTest, Texts)
{
    FAttributes set;
    CmCString kept("borrowed");
    set.setString("copy", CmCString("copied"));
    set.setString("borrow", kept, false);
    set.setInt64("number", 3);
    CmCString out("before");
    ASSERT_TRUE(set.getString("copy", out));
    EXPECT_STREQ(out.getText(), "copied");
    EXPECT_EQ(set.getCString("borrow"), kept.getText());
    EXPECT_FALSE(set.getString("number", out)); // numbers are not formatted as text
    EXPECT_FALSE(set.getString("missing", out));
    EXPECT_STREQ(out.getText(), "copied");
    EXPECT_EQ(set.getCString("number"), nullptr);
    set.setString("empty", CmCString());
    ASSERT_TRUE(set.getString("empty", out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(set.contains("borrow"));
    EXPECT_FALSE(set.contains("nothing"));
}

TEST_F(FAttributesTest, ObjectsAndNestedSets)
{
    FAttributes set;
    auto* point = new AttributeStatePoint(1, 2);
    set.setObject("point", point);
    EXPECT_EQ(set.getObject("point"), point); // no new reference for a plain object
    EXPECT_EQ(set.getObject("point", "AttributeStatePoint"), point);
    EXPECT_EQ(set.getObject("point", "FAttributes"), nullptr);
    EXPECT_EQ(point->getRetainCount(), 1);
    set.setObject("point", nullptr); // changes nothing
    EXPECT_EQ(set.getObject("point"), point);

    auto* nested = new FAttributes;
    set.setAttributes("nested", nested);
    EXPECT_EQ(set.getAttributes("nested"), nested);
    EXPECT_EQ(set.getAttributes("point"), nullptr);
    CmObject* asked = set.getObject("nested");
    EXPECT_EQ(asked, nested);
    EXPECT_EQ(nested->getRetainCount(), 2); // sets and memory streams come with a reference
    asked->release();
    set.setAttributes("nested", nullptr);
    EXPECT_FALSE(set.contains("nested"));
    point->release();
}

TEST_F(FAttributesTest, ByteBlocksFromEveryHolder)
{
    const char bytes[] = "0123456789";
    FAttributes set;
    ASSERT_TRUE(set.setBinary("copy", bytes, 10, true));
    ASSERT_TRUE(set.setBinary("borrow", bytes, 10, false));
    auto* stream = new FMemoryStream;
    stream->write(bytes, 4);
    set.setAttributes("placeholder", nullptr);
    set.getTable().setObject("stream", stream, FAttributeTable::kOwned);
    set.getTable().setObject("empty stream", new FMemoryStream, FAttributeTable::kOwned);

    EXPECT_TRUE(set.getObject("copy")->isClass("CmBuffer"));
    EXPECT_TRUE(set.getObject("borrow")->isClass("FBuffer"));
    EXPECT_EQ(set.getBinarySize("copy"), 10);
    EXPECT_EQ(set.getBinarySize("borrow"), 10);
    EXPECT_EQ(set.getBinarySize("stream"), 4);
    EXPECT_EQ(set.getBinarySize("empty stream"), 0);
    EXPECT_EQ(set.getBinarySize("missing"), 0);

    char out[11] = {};
    ASSERT_TRUE(set.getBinary("copy", out, 10));
    EXPECT_STREQ(out, "0123456789");
    ASSERT_TRUE(set.getBinary("stream", out, 3));
    EXPECT_EQ(std::string(out, 3), "012");
    EXPECT_FALSE(set.getBinary("stream", out, 5)); // fewer bytes than asked for
    EXPECT_FALSE(set.getBinary("empty stream", out, 1));
    EXPECT_FALSE(set.setBinary("bad", nullptr, 3, true));
}

TEST_F(FAttributesTest, ObjectStates)
{
    FAttributes set;
    AttributeStatePoint point(4, 0.5), refusing(-1, 0);
    ASSERT_TRUE(set.setObjectState("p", point));
    EXPECT_FALSE(set.setObjectState("q", refusing));
    EXPECT_FALSE(set.contains("q"));
    AttributeStatePoint back;
    ASSERT_TRUE(set.getObjectState("p", back));
    EXPECT_EQ(back.x, 4);
    EXPECT_EQ(back.y, 0.5);
    EXPECT_FALSE(set.getObjectState("q", back));
}

TEST_F(FAttributesTest, ListsOfObjectStates)
{
    FAttributes set;
    AttributeStatePoint a(1, 0.5), b(2, 1.5), refusing(-1, 0);
    ASSERT_TRUE(set.appendObjectState("points", a));
    ASSERT_TRUE(set.appendObjectState("points", b));
    EXPECT_FALSE(set.appendObjectState("points", refusing));
    AttributeStatePoint back;
    ASSERT_TRUE(set.getNextObjectState("points", back));
    EXPECT_EQ(back.x, 1);
    ASSERT_TRUE(set.getNextObjectState("points", back));
    EXPECT_EQ(back.y, 1.5);
    EXPECT_FALSE(set.getNextObjectState("points", back));
    ASSERT_TRUE(set.getNextObjectState("points", back));
    EXPECT_EQ(back.x, 1);
}

TEST_F(FAttributesTest, CopyLeavesTransientEntriesOut)
{
    FAttributes set;
    set.setInt64("kept", 1);
    set.getTable().setInt64("passing", 2, true);
    auto* point = new AttributeStatePoint(3, 0);
    set.getTable().setObject("owned", point, FAttributeTable::kOwned);
    FRef<FAttributes> copy = FRef<FAttributes>::adopt(static_cast<FAttributes*>(set.clone()));
    EXPECT_EQ(copy->getInt64Value("kept"), 1);
    EXPECT_FALSE(copy->contains("passing"));
    auto* cloned = static_cast<AttributeStatePoint*>(copy->getObject("owned"));
    ASSERT_NE(cloned, point);
    EXPECT_EQ(cloned->x, 3);
    EXPECT_EQ(copy->getItems()->getCount(), 2);
}

TEST_F(FAttributesTest, StoreAndRestoreShareTheEntries)
{
    FRef<FAttributes> a = FRef<FAttributes>::adopt(new FAttributes);
    FRef<FAttributes> b = FRef<FAttributes>::adopt(new FAttributes);
    FRef<FAttributes> c = FRef<FAttributes>::adopt(new FAttributes);
    a->setInt64("x", 1);
    b->setInt64("old", 1);
    ASSERT_TRUE(a->store(*b));
    EXPECT_FALSE(b->contains("old"));
    b->setInt64("y", 2);
    EXPECT_EQ(a->getInt64Value("y"), 2);
    ASSERT_TRUE(c->restore(*a));
    c->setInt64("z", 3);
    EXPECT_EQ(b->getInt64Value("z"), 3);
    a.reset();
    b.reset();
    EXPECT_EQ(c->getInt64Value("x"), 1); // the array lives while any set holds it
    EXPECT_TRUE(c->removeAll());
    EXPECT_FALSE(c->contains("x"));
}

} // namespace

OX_REGISTER_CLASS(AttributeStatePoint, 0)
