// Attribute lists: appending, reading by cursor and wrapping around, lists of string objects that
// are consumed, nested sets handed out with a reference, rewinding, list clones, the additional
// attributes of id tables, and XML placeholders resolved through the installed resolver.
#include <gtest/gtest.h>

#include <string>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributelists.h"
#include "frame/storage/fattributeplaceholders.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fxmlplaceholders.h"

namespace {

int gLiveItems = 0;

class AttributeListItem : public FShared {
    OX_CLASS(AttributeListItem, FShared)
public:
    AttributeListItem() { ++gLiveItems; }
    explicit AttributeListItem(int n) : n(n) { ++gLiveItems; }
    AttributeListItem(const AttributeListItem& other) : FShared(other), n(other.n) { ++gLiveItems; }
    ~AttributeListItem() override { --gLiveItems; }
    int n = 0;
};

// A stand-in for the XML reader's reference placeholder: a reference that knows its target.
class TargetReference : public FXmlReference {
    OX_CLASS(TargetReference, FXmlReference)
public:
    TargetReference() { ++gLiveItems; }
    explicit TargetReference(CmObject* target) : target(target) { ++gLiveItems; }
    TargetReference(const TargetReference& other) : FXmlReference(other), target(other.target) { ++gLiveItems; }
    ~TargetReference() override { --gLiveItems; }
    CmObject* target = nullptr; // borrowed
};

// Resolves a reference to its target with a new reference while "reading".
class TestPlaceholders : public FAttributePlaceholders {
public:
    bool isReading() const override { return reading; }
    CmObject* resolve(CmObject* placeholder) override
    {
        CmObject* target = static_cast<TargetReference*>(placeholder)->target;
        if (!reading || !target)
            return nullptr;
        target->retain();
        return target;
    }
    bool reading = true;
};

class FAttributesListTest : public ::testing::Test {
protected:
    void SetUp() override { gLiveItems = 0; }
    void TearDown() override
    {
        FAttributePlaceholders::install(nullptr);
        EXPECT_EQ(gLiveItems, 0);
    }
};

constexpr uint32_t fourChars(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

TEST_F(FAttributesListTest, CursorListsWrapAround)
{
    FAttributes set;
    set.setCString("n", "text");
    set.appendInt("n", 10); // replaces the text with a list
    set.appendInt("n", 20);
    set.appendFloat("f", 0.5);
    int64_t v = 0;
    EXPECT_TRUE(set.getNextInt("n", &v));
    EXPECT_EQ(v, 10);
    EXPECT_TRUE(set.getNextInt("n", &v));
    EXPECT_EQ(v, 20);
    EXPECT_FALSE(set.getNextInt("n", &v));
    EXPECT_TRUE(set.getNextInt("n", &v));
    EXPECT_EQ(v, 10);
    ASSERT_TRUE(set.rewindList("n"));
    EXPECT_TRUE(set.getNextInt("n", &v));
    EXPECT_EQ(v, 10);
    EXPECT_FALSE(set.getNextInt("f", &v)); // not an integer list
    double d = 0;
    EXPECT_TRUE(set.getNextFloat("f", &d));
    EXPECT_EQ(d, 0.5);
    EXPECT_FALSE(set.rewindList("missing"));
    set.setInt64("plain", 1);
    EXPECT_FALSE(set.rewindList("plain"));
}

TEST_F(FAttributesListTest, StringListsBorrowedAndAsObjects)
{
    FAttributes set;
    const char* texts[] = {"a", "b"};
    set.appendString("borrowed", texts[0]);
    set.appendString("borrowed", texts[1]);
    auto* list = static_cast<FStringList*>(set.getObject("borrowed"));
    EXPECT_EQ(*list->items.at(0), texts[0]); // the pointer, not a copy

    CmCString out;
    ASSERT_TRUE(set.getNextString("borrowed", out));
    EXPECT_STREQ(out.getText(), "a");
    ASSERT_TRUE(set.getNextString("borrowed", out));
    EXPECT_FALSE(set.getNextString("borrowed", out));

    set.appendString("objects", "x", true);
    set.appendString("objects", "y", true);
    EXPECT_TRUE(set.getObject("objects")->isClass("CmLinkedList"));
    ASSERT_TRUE(set.getNextString("objects", out));
    EXPECT_STREQ(out.getText(), "x");
    ASSERT_TRUE(set.getNextString("objects", out));
    EXPECT_STREQ(out.getText(), "y");
    EXPECT_FALSE(set.getNextString("objects", out)); // consumed

    // While an XML reader reads, only the list of string objects is read.
    TestPlaceholders placeholders;
    FAttributePlaceholders::install(&placeholders);
    set.rewindList("borrowed");
    EXPECT_FALSE(set.getNextString("borrowed", out));
    set.appendString("objects", "z", true);
    ASSERT_TRUE(set.getNextString("objects", out));
    EXPECT_STREQ(out.getText(), "z");
}

TEST_F(FAttributesListTest, ObjectListsAndNestedSets)
{
    FAttributes set;
    AttributeListItem first(1), second(2);
    set.appendObject("items", &first);
    set.appendObject("items", &second);
    EXPECT_EQ(set.getNextObject("items"), &first);
    EXPECT_EQ(set.getNextObject("items", "FAttributes"), nullptr); // second, of another kind
    EXPECT_EQ(set.getNextObject("items"), nullptr);
    EXPECT_EQ(set.getNextObject("items"), &first);
    EXPECT_EQ(first.getRetainCount(), 1);

    AttributeListItem state(5);
    auto* one = new FAttributes;
    one->setInt64("k", 1);
    set.appendAttributes("sets", one);
    set.appendAttributes("sets", new FAttributes);
    FAttributes* next = set.getNextAttributes("sets");
    ASSERT_EQ(next, one);
    EXPECT_EQ(one->getRetainCount(), 2); // the caller's reference
    next->release();
    FAttributes* other = set.getNextAttributes("sets");
    ASSERT_NE(other, nullptr);
    other->release();
    EXPECT_EQ(set.getNextAttributes("sets"), nullptr);
    EXPECT_EQ(set.getNextAttributes("sets"), one);
    one->release();

    // Rewinding all lists reaches nested sets and the sets of sub-lists.
    one->appendInt("inner", 7);
    int64_t v = 0;
    ASSERT_TRUE(one->getNextInt("inner", &v));
    auto* holder = new FAttributes;
    holder->appendInt("deep", 8);
    holder->getNextInt("deep", &v);
    set.setAttributes("holder", holder);
    set.rewindAllLists();
    ASSERT_TRUE(one->getNextInt("inner", &v));
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(holder->getNextInt("deep", &v));
    EXPECT_EQ(v, 8);
    EXPECT_EQ(set.getNextAttributes("sets"), one);
    one->release();
}

TEST_F(FAttributesListTest, ListClonesKeepItemsCursorAndOwnership)
{
    static const char* texts[] = {"p", "q"};
    FStringList strings;
    strings.items.add(texts[0]);
    strings.items.add(texts[1]);
    strings.cursor = 1;
    CmAutoPtr<FStringList> stringCopy(static_cast<FStringList*>(strings.clone()));
    EXPECT_EQ(*stringCopy->items.at(1), texts[1]);
    EXPECT_EQ(stringCopy->cursor, 1);

    FSubList sets;
    auto* set = new FAttributes;
    set->setInt64("v", 1);
    sets.items->add(set);
    CmAutoPtr<FSubList> setCopy(static_cast<FSubList*>(sets.clone()));
    auto* cloned = static_cast<FAttributes*>(setCopy->items->at(0));
    ASSERT_NE(cloned, set);
    EXPECT_EQ(cloned->getInt64Value("v"), 1);

    FBuffer block("xy", 2);
    CmAutoPtr<FBuffer> blockCopy(static_cast<FBuffer*>(block.clone()));
    EXPECT_EQ(blockCopy->data, block.data);
    EXPECT_EQ(blockCopy->size, 2);
    EXPECT_FALSE(rewindAttributeList(&block));
    EXPECT_FALSE(rewindAttributeList(nullptr));
}

TEST_F(FAttributesListTest, AdditionalAttributesOfIdTables)
{
    FIntIDAttributeTable event;
    event.setInt64(fourChars("Ctrl"), 9, true);
    event.setInt64(fourChars("DMAP"), 5);
    event.setString(fourChars("Name"), "snare", false);
    event.setFloat(0x41, 0.25); // "A": a short name
    FAttributes set;
    ASSERT_TRUE(set.setAdditionalAttributes(event));
    FAttributes* extra = set.getAttributes(FAttributes::kAdditionalAttributes);
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->contains("Ctrl"));
    EXPECT_EQ(extra->getInt64Value("DMAP"), 5);
    EXPECT_STREQ(extra->getCString("Name"), "snare");
    EXPECT_EQ(extra->getDoubleValue("A"), 0.25);

    FIntIDAttributeTable fresh;
    ASSERT_TRUE(set.getAdditionalAttributes(fresh));
    EXPECT_FALSE(set.contains(FAttributes::kAdditionalAttributes));
    EXPECT_EQ(fresh.find(fourChars("DMAP"))->getInt64(), 5);
    EXPECT_STREQ(fresh.find(fourChars("Name"))->getText(), "snare");
    EXPECT_EQ(fresh.find(0x41)->getFloat(), 0.25);
    EXPECT_EQ(fresh.find(fourChars("Ctrl")), nullptr);
    EXPECT_FALSE(set.getAdditionalAttributes(fresh));

    // Only transient entries: no nested set at all.
    FIntIDAttributeTable passing;
    passing.setInt64(1, 1, true);
    FAttributes none;
    none.setAdditionalAttributes(passing);
    EXPECT_FALSE(none.contains(FAttributes::kAdditionalAttributes));
}

TEST_F(FAttributesListTest, AdditionalObjectsKeepTheirOwnership)
{
    AttributeListItem borrowed(1);
    FIntIDAttributeTable event;
    event.setObject(fourChars("Obj "), &borrowed, FIntIDAttributeTable::kBorrowed);
    FAttributes set;
    set.setAdditionalAttributes(event);
    FIntIDAttributeTable back;
    ASSERT_TRUE(set.getAdditionalAttributes(back));
    EXPECT_EQ(back.find(fourChars("Obj "))->getObject(), &borrowed);
    // The table must not release what it only borrowed: `borrowed` lives on the stack.

    // An owned object read from a file moves into the table, owned.
    auto* extra = new FAttributes;
    extra->getTable().setObject("Own ", new AttributeListItem(2), FAttributeTable::kOwned);
    set.setAttributes(FAttributes::kAdditionalAttributes, extra);
    FIntIDAttributeTable owner;
    ASSERT_TRUE(set.getAdditionalAttributes(owner));
    EXPECT_EQ(static_cast<AttributeListItem*>(owner.find(fourChars("Own "))->getObject())->n, 2);
    EXPECT_EQ(gLiveItems, 2);
}

TEST_F(FAttributesListTest, PlaceholdersResolveThroughTheReader)
{
    TestPlaceholders placeholders;
    FAttributePlaceholders::install(&placeholders);
    FRef<AttributeListItem> target = FRef<AttributeListItem>::adopt(new AttributeListItem(3));

    FAttributes set;
    set.getTable().setObject("ref", new TargetReference(target.get()), FAttributeTable::kOwned);
    CmObject* got = set.getObject("ref", "AttributeListItem");
    ASSERT_EQ(got, target.get());
    got->release(); // the resolution's reference
    EXPECT_EQ(set.getObject("ref", "FAttributes"), nullptr);
    EXPECT_EQ(target->getRetainCount(), 1);

    // A list read from a file, holding a placeholder and a plain object.
    auto* list = new CmLinkedList;
    list->ownership = CmOwnership::kOwns;
    list->add(new TargetReference(target.get()));
    list->add(new AttributeListItem(4));
    set.getTable().setObject("list", list, FAttributeTable::kOwned);
    CmObject* first = set.getNextObject("list");
    EXPECT_EQ(first, target.get());
    first->release();
    CmObject* second = set.getNextObject("list", "AttributeListItem");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<AttributeListItem*>(second)->n, 4);
    second->release();
    EXPECT_EQ(set.getNextObject("list"), nullptr);

    // resolveReferences replaces placeholders in nested sets and lists.
    auto* nested = new FAttributes;
    nested->getTable().setObject("ref", new TargetReference(target.get()), FAttributeTable::kOwned);
    set.setAttributes("nested", nested);
    list->add(new TargetReference(target.get()));
    list->add(new TargetReference(nullptr)); // stands for nothing: leaves the list
    ASSERT_TRUE(set.resolveReferences());
    EXPECT_EQ(set.getObject("ref"), target.get());
    EXPECT_EQ(nested->getObject("ref"), target.get());
    EXPECT_EQ(list->getCount(), 1);
    EXPECT_EQ(list->at(0), target.get());
    EXPECT_EQ(target->getRetainCount(), 4);

    // Without a reader a reference resolves to nothing.
    placeholders.reading = false;
    set.getTable().setObject("late", new TargetReference(target.get()), FAttributeTable::kOwned);
    EXPECT_EQ(set.getObject("late"), nullptr);
}

} // namespace

OX_REGISTER_CLASS(AttributeListItem, 0)
OX_UNREGISTERED_CLASS(TargetReference)
