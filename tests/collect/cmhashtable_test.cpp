// The hash table: placement by hash, duplicates, removal by position with the iterator going on,
// resizing, a table without buckets, element positions past the bucket count, and the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "collect/cmhashtable.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "keyeditem.h"

namespace {

class HashTable : public ::testing::Test {
protected:
    void SetUp() override { Item::destroyed.clear(); }

    // Items 0..n - 1, each in bucket value % buckets.
    static void fill(CmHashTable& table, int n)
    {
        table.ownership = CmOwnership::kOwns;
        for (int value = 0; value < n; ++value)
            ASSERT_TRUE(table.add(new KeyedItem(value)));
    }
};

// A hash that ignores the table size.
class WildItem : public Item {
    OX_CLASS(WildItem, Item)
public:
    explicit WildItem(int value) : Item(value) {}
    int32_t hash(int32_t) const override { return value; }
};
OX_UNREGISTERED_CLASS(WildItem)

TEST_F(HashTable, DefaultHashPlacesByTheFullAddress)
{
    CmHashTable table;
    EXPECT_EQ(table.getCapacity(), 10);
    std::vector<std::unique_ptr<CmObject>> objects;
    for (int i = 0; i < 30; ++i) {
        objects.push_back(std::make_unique<CmObject>());
        table.add(objects.back().get());
        EXPECT_EQ(objects.back()->hash(10), static_cast<int32_t>(reinterpret_cast<uintptr_t>(objects.back().get()) % 10));
    }
    // Iteration goes through the buckets by number, each in insertion order.
    std::vector<CmObject*> expected;
    for (auto& object : objects)
        expected.push_back(object.get());
    std::stable_sort(expected.begin(), expected.end(), [](CmObject* a, CmObject* b) {
        return reinterpret_cast<uintptr_t>(a) % 10 < reinterpret_cast<uintptr_t>(b) % 10;
    });
    std::vector<CmObject*> walked;
    CmAutoPtr<CmIterator> iterator(table.createIterator());
    while (!iterator->isDone())
        walked.push_back(iterator->next());
    EXPECT_EQ(walked, expected);
    for (auto& object : objects)
        EXPECT_TRUE(table.containsObject(object.get()));
}

TEST_F(HashTable, IterationBothWaysAndPositions)
{
    CmHashTable table(3);
    fill(table, 9);
    EXPECT_EQ(valuesOf(table), (std::vector<int>{0, 3, 6, 1, 4, 7, 2, 5, 8}));
    EXPECT_EQ(valuesBackwardOf(table), (std::vector<int>{8, 5, 2, 7, 4, 1, 6, 3, 0}));
    // Positions reach past the number of buckets.
    EXPECT_EQ(static_cast<Item*>(table.at(7))->value, 5);
    EXPECT_EQ(table.at(9), nullptr);
    EXPECT_EQ(table.at(-1), nullptr);
    KeyedItem seven(7);
    EXPECT_EQ(table.indexOf(&seven), 5);
    ASSERT_TRUE(table.removeAt(7));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{5}));
    EXPECT_FALSE(table.removeAt(8));
    EXPECT_EQ(table.getCount(), 8);
}

TEST_F(HashTable, DuplicatesAreStoredAndRemovedOneAtATime)
{
    CmHashTable table;
    table.ownership = CmOwnership::kShared;
    FRef<KeyedItem> item = FRef<KeyedItem>::adopt(new KeyedItem(4));
    FRef<KeyedItem> equal = FRef<KeyedItem>::adopt(new KeyedItem(4));
    ASSERT_TRUE(table.add(item.get()));
    ASSERT_TRUE(table.add(item.get()));
    ASSERT_TRUE(table.add(equal.get()));
    EXPECT_EQ(item->getRetainCount(), 3);
    EXPECT_EQ(table.countEqual(item.get()), 3);
    EXPECT_EQ(table.find(equal.get()), item.get()); // the first stored equal element
    ASSERT_TRUE(table.remove(equal.get()));         // removes an equal one: the first stored
    EXPECT_EQ(item->getRetainCount(), 2);
    EXPECT_EQ(table.getCount(), 2);
    EXPECT_FALSE(table.add(nullptr));
    EXPECT_FALSE(table.remove(nullptr));
    EXPECT_EQ(table.countEqual(nullptr), 0);
    EXPECT_FALSE(table.containsObject(nullptr));
    table.removeAll();
    EXPECT_EQ(item->getRetainCount(), 1);
    EXPECT_EQ(equal->getRetainCount(), 1);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.getCapacity(), 10);
}

TEST_F(HashTable, RemoveCurrentInTheMiddleOfABucketKeepsTheWalkGoing)
{
    CmHashTable table(3);
    fill(table, 9);
    CmAutoPtr<CmIterator> iterator(table.createIterator());
    iterator->next(); // on 3, the middle of bucket 0
    ASSERT_TRUE(table.removeCurrent(*iterator));
    EXPECT_EQ(table.getCount(), 8);
    EXPECT_EQ(Item::destroyed, (std::vector<int>{3}));
    std::vector<int> rest;
    while (!iterator->isDone())
        rest.push_back(static_cast<Item*>(iterator->next())->value);
    EXPECT_EQ(rest, (std::vector<int>{6, 1, 4, 7, 2, 5, 8}));

    // An iterator of another container: the very object it stands on.
    CmLinkedList list;
    list.add(table.at(4)); // 7
    CmAutoPtr<CmIterator> foreign(list.createIterator());
    ASSERT_TRUE(table.removeCurrent(*foreign));
    EXPECT_EQ(valuesOf(table), (std::vector<int>{0, 6, 1, 4, 2, 5, 8}));
    list.removeAll();
    CmAutoPtr<CmIterator> done(table.createIterator());
    done->last();
    done->next();
    EXPECT_FALSE(table.removeCurrent(*done));
}

TEST_F(HashTable, ResizeKeepsEveryElement)
{
    CmHashTable table(3);
    fill(table, 9);
    const std::vector<int> before = valuesOf(table);
    ASSERT_TRUE(table.resize(0)); // one bucket, the former iteration order
    EXPECT_EQ(table.getCapacity(), 1);
    EXPECT_EQ(valuesOf(table), before);
    ASSERT_TRUE(table.resize(4));
    EXPECT_EQ(valuesOf(table), (std::vector<int>{0, 4, 8, 1, 5, 6, 2, 3, 7})); // moved in the former order
    KeyedItem six(6);
    EXPECT_TRUE(table.contains(&six));
    EXPECT_TRUE(Item::destroyed.empty());
}

TEST_F(HashTable, ATableWithoutBucketsRefusesUntilResized)
{
    CmHashTable table(0);
    KeyedItem item(1);
    EXPECT_FALSE(table.add(&item));
    EXPECT_EQ(table.find(&item), nullptr);
    EXPECT_FALSE(table.remove(&item));
    CmAutoPtr<CmIterator> iterator(table.createIterator());
    EXPECT_TRUE(iterator->isDone());
    iterator->last();
    EXPECT_TRUE(iterator->isDone());
    ASSERT_TRUE(table.resize(1));
    EXPECT_TRUE(table.add(&item));
}

TEST_F(HashTable, AHashOutsideTheTableIsFoldedIn)
{
    CmHashTable table(4);
    WildItem low(-7), high(1001);
    ASSERT_TRUE(table.add(&low));
    ASSERT_TRUE(table.add(&high));
    EXPECT_TRUE(table.containsObject(&low));
    EXPECT_TRUE(table.remove(&high));
    EXPECT_EQ(table.getCount(), 1);
}

TEST_F(HashTable, CopiesCloneInModeOne)
{
    CmHashTable table(3);
    fill(table, 4);
    {
        CmHashTable copy(table);
        EXPECT_EQ(copy.getCapacity(), 3);
        EXPECT_EQ(valuesOf(copy), valuesOf(table));
        EXPECT_NE(copy.at(0), table.at(0));
    }
    EXPECT_EQ(Item::destroyed.size(), 4u);
    CmLinkedList list;
    list.add(table.at(0));
    list.add(table.at(1));
    CmHashTable fromList(list); // as many buckets as the list has elements; mode 0 shares
    EXPECT_EQ(fromList.getCapacity(), 2);
    EXPECT_EQ(fromList.getCount(), 2);
    EXPECT_TRUE(fromList.containsObject(table.at(1)));
    CmHashTable assigned(1);
    assigned = table;
    EXPECT_EQ(assigned.getCapacity(), 3);
    EXPECT_EQ(assigned.getCount(), 4);
}

TEST_F(HashTable, RecordReadsBackIntoBucketsAndACountBeyondTheDataReservesNothing)
{
    CmHashTable written(2);
    fill(written, 5);
    TestArchive archive;
    ASSERT_TRUE(written.writeTo(archive));
    archive.rewind();
    CmHashTable read(0);
    ASSERT_TRUE(read.readFrom(archive));
    EXPECT_EQ(read.ownership, CmOwnership::kOwns);
    EXPECT_EQ(read.getCount(), 5);
    EXPECT_EQ(read.getCapacity(), 5); // grown to the number read
    KeyedItem three(3);
    EXPECT_TRUE(read.contains(&three));

    TestArchive forged;
    FMemoryStream& memory = forged.memory();
    EXPECT_TRUE(memory.writeInt16(1));
    EXPECT_TRUE(memory.writeLong(0x7FFFFFFF));
    KeyedItem seven(7);
    ASSERT_TRUE(forged.writeObject(&seven, true));
    forged.rewind();
    CmHashTable table;
    EXPECT_FALSE(table.readFrom(forged));
    EXPECT_EQ(table.getCount(), 1);
    EXPECT_EQ(table.getCapacity(), 10);
    EXPECT_EQ(forged.objectsRead(), 1);
}

} // namespace
