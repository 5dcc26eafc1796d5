// The archive record of the containers: round trips, the exact record, and reading that fails
// at the first object it cannot read without reserving anything from the count in the data.
#include <gtest/gtest.h>

#include "collect/cmarray.h"
#include "collect/cmassociation.h"
#include "collect/cmbtree.h"
#include "collect/cmbtreedictionary.h"
#include "collect/cmidlinkedlist.h"
#include "collect/cmlinkedlist.h"
#include "collect/cmorderedarray.h"
#include "collectsupport.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"

namespace {

class ContainerArchive : public ::testing::Test {
protected:
    void SetUp() override { Item::destroyed.clear(); }

    // The container holds the only reference to each new item.
    template <class C>
    static void own(C& container, std::initializer_list<int> values)
    {
        container.ownership = CmOwnership::kOwns;
        for (int value : values)
            container.add(new Item(value));
    }

    TestArchive archive;
};

TEST_F(ContainerArchive, RecordIsModeCountThenObjects)
{
    CmLinkedList list;
    own(list, {4, 4});
    list.ownership = CmOwnership::kShared;
    list.add(list.at(0)); // the same object again: written as a reference
    ASSERT_TRUE(list.writeTo(archive));
    archive.rewind();
    FMemoryStream& memory = archive.memory();
    int16_t mode = 0;
    int32_t count = 0, slot = 0;
    ASSERT_TRUE(memory.readInt16(&mode) && memory.readLong(&count) && memory.readLong(&slot));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(slot, -2); // a new object follows

    archive.rewind();
    CmLinkedList read;
    ASSERT_TRUE(read.readFrom(archive));
    EXPECT_EQ(valuesOf(read), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(read.at(0), read.at(2));
    EXPECT_NE(read.at(0), read.at(1));
    EXPECT_EQ(read.at(0)->getRetainCount(), 2); // one reference per slot, kept in mode 2

    CmLinkedList empty;
    TestArchive other;
    ASSERT_TRUE(empty.writeTo(other));
    EXPECT_EQ(other.memory().getSize(), 6);
}

TEST_F(ContainerArchive, EveryContainerReadsBackWhatItWrote)
{
    CmLinkedList list;
    CmStack stack;
    CmArray array(0, 4);
    CmOrderedArray ordered;
    CmBTree tree;
    own(list, {3, 1, 2});
    stack.ownership = CmOwnership::kOwns;
    for (int value : {1, 2, 3})
        stack.push(new Item(value)); // top first: 3, 2, 1
    own(array, {3, 1, 2});
    own(ordered, {3, 1, 2});
    own(tree, {3, 1, 2});
    for (CmContainer* written : std::initializer_list<CmContainer*>{&list, &stack, &array, &ordered, &tree}) {
        TestArchive local;
        ASSERT_TRUE(written->writeTo(local)) << written->getClassName();
        local.rewind();
        FRef<CmContainer> read = FRef<CmContainer>::adopt(static_cast<CmContainer*>(written->getClass().createObject()));
        ASSERT_TRUE(read->readFrom(local)) << written->getClassName();
        EXPECT_EQ(read->ownership, CmOwnership::kOwns);
        EXPECT_EQ(valuesOf(*read), valuesOf(*written)) << written->getClassName();
    }
}

TEST_F(ContainerArchive, ArrayRecordCarriesTheGrowStepAndAFixedArrayTakesItsElementsBack)
{
    CmLinkedList source;
    own(source, {1, 2, 3});
    CmArray fixed(source); // grow step 0, full; owns clones

    ASSERT_TRUE(fixed.writeTo(archive));
    archive.rewind();
    int32_t growBy = -1;
    ASSERT_TRUE(archive.memory().readLong(&growBy));
    EXPECT_EQ(growBy, 0);
    archive.rewind();

    CmArray read(1, 5);
    ASSERT_TRUE(read.readFrom(archive));
    EXPECT_EQ(read.getGrowBy(), 0);
    EXPECT_EQ(valuesOf(read), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(read.getCapacity(), 3); // fixed and full, as written
}

TEST_F(ContainerArchive, ReadingStopsAtTheFirstUnreadableObject)
{
    CmLinkedList list;
    own(list, {1, 2, 3});
    list.ownership = CmOwnership::kShared;
    ASSERT_TRUE(list.writeTo(archive));
    list.ownership = CmOwnership::kOwns;
    archive.failReadsAfter(1);
    archive.rewind();

    CmLinkedList read;
    Item kept(0);
    read.add(&kept); // elements present before reading stay
    EXPECT_FALSE(read.readFrom(archive));
    EXPECT_EQ(read.ownership, CmOwnership::kShared); // the mode read, also after a failure
    EXPECT_EQ(valuesOf(read), (std::vector<int>{0, 1}));
    read.removeFirst(); // the stack item goes back to its owner; the item read stays in mode 2
}

TEST_F(ContainerArchive, ACountBeyondTheDataReservesNothing)
{
    FMemoryStream& memory = archive.memory();
    // An array record claiming 2^31 - 1 elements but holding one.
    EXPECT_TRUE(memory.writeLong(0));
    EXPECT_TRUE(memory.writeInt16(1));
    EXPECT_TRUE(memory.writeLong(0x7FFFFFFF));
    Item seven(7);
    ASSERT_TRUE(archive.writeObject(&seven, true));
    archive.rewind();

    CmArray array;
    EXPECT_FALSE(array.readFrom(archive));
    EXPECT_EQ(valuesOf(array), (std::vector<int>{7}));
    EXPECT_LE(array.getCapacity(), 8);
    EXPECT_EQ(archive.objectsRead(), 1);
    EXPECT_EQ(array.ownership, CmOwnership::kOwns);
}

TEST_F(ContainerArchive, AGrowStepBeyondTheDataIsCutBeforeAnythingIsAllocated)
{
    // The step a program may set is kept; a larger one only as far as the data could fill.
    const struct {
        int32_t stored;
        int32_t read;
    } cases[] = {{100, 100}, {0x7FFFFFFF, 1024}};
    for (const auto& c : cases) {
        TestArchive local;
        FMemoryStream& memory = local.memory();
        EXPECT_TRUE(memory.writeLong(c.stored));
        EXPECT_TRUE(memory.writeInt16(1));
        EXPECT_TRUE(memory.writeLong(1));
        Item seven(7);
        ASSERT_TRUE(local.writeObject(&seven, true));
        local.rewind();
        CmArray array;
        ASSERT_TRUE(array.readFrom(local)) << c.stored;
        EXPECT_EQ(array.getGrowBy(), c.read);
        EXPECT_LE(array.getCapacity(), c.read);
        EXPECT_EQ(valuesOf(array), (std::vector<int>{7}));
    }
}

TEST_F(ContainerArchive, AContainerReadOwnsWhatItReadWhateverModeTheDataName)
{
    // Mode 0 (and a number that is no mode) would never release the references the elements arrived with.
    for (int16_t stored : {0, 1, 2, 7}) {
        CmLinkedList list;
        CmArray array;
        CmBTree tree;
        own(list, {1});
        own(array, {2});
        own(tree, {3});
        for (CmContainer* written : std::initializer_list<CmContainer*>{&list, &array, &tree}) {
            written->ownership = static_cast<CmOwnership>(stored);
            TestArchive local;
            ASSERT_TRUE(written->writeTo(local));
            written->ownership = CmOwnership::kOwns;
            local.rewind();
            Item::destroyed.clear();
            {
                FRef<CmContainer> read = FRef<CmContainer>::adopt(static_cast<CmContainer*>(written->getClass().createObject()));
                ASSERT_TRUE(read->readFrom(local));
                EXPECT_EQ(read->ownership, stored == 2 ? CmOwnership::kShared : CmOwnership::kOwns) << stored;
            }
            EXPECT_EQ(Item::destroyed, valuesOf(*written)) << written->getClassName() << " mode " << stored;
        }
    }

    // So does a dictionary with its keys and values, and an association read on its own.
    CmBTreeDictionary dictionary;
    dictionary.ownership = CmOwnership::kOwns;
    dictionary.add(new Item(4), new Item(40));
    dictionary.ownership = CmOwnership::kNone;
    ASSERT_TRUE(dictionary.writeTo(archive));
    dictionary.ownership = CmOwnership::kOwns;
    archive.rewind();
    Item::destroyed.clear();
    {
        CmBTreeDictionary read;
        ASSERT_TRUE(read.readFrom(archive));
        EXPECT_EQ(read.ownership, CmOwnership::kOwns);
    }
    EXPECT_EQ(Item::destroyed, (std::vector<int>{4, 40}));

    Item key(5), value(50);
    CmAssociation alone(&key, &value);
    TestArchive single;
    ASSERT_TRUE(single.writeObject(&alone, true));
    single.rewind();
    Item::destroyed.clear();
    CmObject* read = single.readObject("CmAssociation", true);
    ASSERT_NE(read, nullptr);
    read->release();
    EXPECT_EQ(Item::destroyed, (std::vector<int>{5, 50}));
}

TEST_F(ContainerArchive, BadHeadsChangeNothing)
{
    CmLinkedList list;
    list.ownership = CmOwnership::kShared;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"mode only", {1, 0}}, Case{"negative count", {1, 0, 0xFF, 0xFF, 0xFF, 0xFF}}}) {
        FMemoryStream stream(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
        TestArchive reader;
        reader.stream = &stream;
        EXPECT_FALSE(list.readFrom(reader)) << c.what;
        EXPECT_EQ(list.ownership, CmOwnership::kShared) << c.what;
        EXPECT_TRUE(list.isEmpty()) << c.what;
    }
    const uint8_t negativeStep[] = {0xFF, 0xFF, 0xFF, 0xFF};
    FMemoryStream stream(negativeStep, 4);
    TestArchive reader;
    reader.stream = &stream;
    CmArray array(0, 3);
    EXPECT_FALSE(array.readFrom(reader));
    EXPECT_EQ(array.getGrowBy(), 3);
}

TEST_F(ContainerArchive, RefusedObjectsAreHandedBack)
{
    // Items read into an intrusive list are refused; each goes back to its reference.
    CmLinkedList list;
    own(list, {1, 2});
    ASSERT_TRUE(list.writeTo(archive));
    archive.rewind();
    Item::destroyed.clear();
    CmIDLinkedList intrusive;
    EXPECT_FALSE(intrusive.readFrom(archive));
    EXPECT_TRUE(intrusive.isEmpty());
    EXPECT_EQ(Item::destroyed, (std::vector<int>{1})); // released at once, reading stopped
}

TEST_F(ContainerArchive, WritingStopsAtTheFirstObjectTheArchiveRefuses)
{
    CmLinkedList list;
    own(list, {1, 2, 3});
    archive.failWritesAfter(1);
    EXPECT_FALSE(list.writeTo(archive));
    archive.rewind();
    CmLinkedList read;
    EXPECT_FALSE(read.readFrom(archive)); // the record ends after the first object
    EXPECT_EQ(valuesOf(read), (std::vector<int>{1}));
    read.ownership = CmOwnership::kOwns;
}

TEST_F(ContainerArchive, DictionaryRoundTripKeepsKeysValuesAndNullValues)
{
    CmBTreeDictionary dictionary;
    dictionary.ownership = CmOwnership::kOwns;
    dictionary.add(new Item(2), new Item(20));
    dictionary.add(new Item(1), nullptr);
    ASSERT_TRUE(dictionary.writeTo(archive));
    archive.rewind();
    CmBTreeDictionary read;
    ASSERT_TRUE(read.readFrom(archive));
    EXPECT_EQ(read.ownership, CmOwnership::kOwns);
    Item one(1), two(2);
    EXPECT_EQ(read.getCount(), 2);
    ASSERT_NE(read.findKey(&one), nullptr);
    EXPECT_EQ(read.get(&one), nullptr);
    EXPECT_EQ(static_cast<Item*>(read.get(&two))->value, 20);
}

TEST_F(ContainerArchive, DictionaryRecordWithAKeyTwiceStopsThereAndLosesNothing)
{
    CmLinkedList entries; // two associations with equal keys, as a damaged record could hold
    entries.ownership = CmOwnership::kOwns;
    entries.add(new CmAssociation(new Item(1), new Item(10)));
    entries.add(new CmAssociation(new Item(1), new Item(11)));
    ASSERT_TRUE(entries.writeTo(archive));
    archive.rewind();
    {
        CmBTreeDictionary read;
        EXPECT_FALSE(read.readFrom(archive));
        EXPECT_EQ(read.ownership, CmOwnership::kOwns);
        Item one(1);
        EXPECT_EQ(static_cast<Item*>(read.get(&one))->value, 10);
    }
    for (CmObject* association : {entries.at(0), entries.at(1)}) {
        auto* pair = static_cast<CmAssociation*>(association);
        pair->getKey()->release();
        pair->getValue()->release();
    }
}

} // namespace
