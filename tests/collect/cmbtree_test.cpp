// The B-tree and the B-tree dictionary: shape, order of equal elements, removal in any order
// against a simple model, and the dictionary's handling of keys, values and associations.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "collect/cmbtree.h"
#include "collect/cmbtreedictionary.h"
#include "collect/cmlinkedlist.h"
#include "collectsupport.h"
#include "frame/base/fref.h"

namespace {

std::vector<const CmObject*> elementsOf(const CmContainer& container)
{
    std::vector<const CmObject*> elements;
    CmAutoPtr<CmIterator> iterator(container.createIterator());
    while (!iterator->isDone())
        elements.push_back(iterator->next());
    return elements;
}

std::vector<const CmObject*> elementsBackwardOf(const CmContainer& container)
{
    std::vector<const CmObject*> elements;
    CmAutoPtr<CmIterator> iterator(container.createIterator());
    iterator->last();
    while (!iterator->isDone())
        elements.push_back(iterator->previous());
    std::reverse(elements.begin(), elements.end());
    return elements;
}

TEST(BTree, SmallOrdersBecomeThreeAndTheFirstSplitsGrowALevel)
{
    for (int order : {0, 2, 3}) {
        CmBTree tree(order);
        EXPECT_EQ(tree.getOrder(), 3);
        EXPECT_EQ(tree.getHeight(), 0);
        Item one(1), two(2), three(3), four(4);
        tree.add(&one);
        tree.add(&two);
        EXPECT_EQ(tree.getHeight(), 1);
        tree.add(&three); // a full leaf splits: 2 goes up
        EXPECT_EQ(tree.getHeight(), 2);
        tree.add(&four);
        EXPECT_EQ(tree.getHeight(), 2);
        EXPECT_EQ(valuesOf(tree), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(valuesBackwardOf(tree), (std::vector<int>{4, 3, 2, 1}));
    }
}

TEST(BTree, EqualElementsKeepInsertionOrderAndRemoveFindsAnEqualOne)
{
    CmBTree tree;
    Item a(5, 1), b(5, 2), c(5, 3), low(1), high(9);
    for (Item* item : {&a, &high, &b, &low, &c})
        tree.add(item);
    EXPECT_EQ(elementsOf(tree), (std::vector<const CmObject*>{&low, &a, &b, &c, &high}));
    Item five(5);
    EXPECT_EQ(tree.countEqual(&five), 3);
    CmObject* found = tree.find(&five);
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(tree.remove(&five)); // not stored itself: an equal stored one goes
    EXPECT_FALSE(tree.containsObject(found));
    EXPECT_EQ(tree.countEqual(&five), 2);
    Item seven(7);
    EXPECT_FALSE(tree.remove(&seven));
    EXPECT_EQ(tree.getCount(), 4);
}

TEST(BTree, EmptyTreeIteratorAndPreviousFromTheFirst)
{
    CmBTree tree;
    CmAutoPtr<CmIterator> empty(tree.createIterator());
    EXPECT_TRUE(empty->isDone());
    Item one(1), two(2);
    tree.add(&one);
    tree.add(&two);
    CmAutoPtr<CmIterator> iterator(tree.createIterator());
    EXPECT_EQ(iterator->previous(), &one);
    EXPECT_TRUE(iterator->isDone());
    EXPECT_EQ(tree.find(nullptr), nullptr);
    EXPECT_FALSE(tree.contains(nullptr));
}

TEST(BTree, RemovalByPositionTakesThatVeryElement)
{
    CmBTree tree;
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 12; ++i) {
        items.push_back(std::make_unique<Item>(i % 3, i)); // many equal elements
        tree.add(items.back().get());
    }
    std::vector<const CmObject*> expected = elementsOf(tree);
    const CmObject* fifth = expected[5];
    ASSERT_TRUE(tree.removeAt(5));
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(elementsOf(tree), expected);
    EXPECT_FALSE(tree.containsObject(fifth));
    EXPECT_FALSE(tree.removeAt(11));

    CmAutoPtr<CmIterator> iterator(tree.createIterator());
    iterator->forward(7);
    const CmObject* current = iterator->current();
    ASSERT_TRUE(tree.removeCurrent(*iterator));
    EXPECT_TRUE(iterator->isDone()); // its node may be gone: it must be repositioned
    expected.erase(std::find(expected.begin(), expected.end(), current));
    EXPECT_EQ(elementsOf(tree), expected);

    // An iterator of another container names the element by identity.
    CmLinkedList list;
    list.add(const_cast<CmObject*>(expected[0]));
    CmAutoPtr<CmIterator> foreign(list.createIterator());
    ASSERT_TRUE(tree.removeCurrent(*foreign));
    expected.erase(expected.begin());
    EXPECT_EQ(elementsOf(tree), expected);
}

// Random additions and removals of values with many duplicates, checked against a sorted
// vector in which each new element goes after those it equals, for several orders.
TEST(BTree, StaysOrderedThroughRandomAdditionsAndRemovals)
{
    for (int order : {3, 4, 5, 6}) {
        std::mt19937 random(static_cast<unsigned>(order));
        CmBTree tree(order);
        tree.ownership = CmOwnership::kOwns;
        std::vector<const CmObject*> model;
        auto byValue = [](const CmObject* a, const CmObject* b) { return a->compare(b) < 0; };
        for (int step = 0; step < 1500; ++step) {
            const int action = static_cast<int>(random() % 10);
            if (action < 5 || model.empty()) {
                auto* item = new Item(static_cast<int>(random() % 20), step);
                ASSERT_TRUE(tree.add(item));
                model.insert(std::upper_bound(model.begin(), model.end(), item, byValue), item);
            } else if (action < 8) {
                const auto index = static_cast<int32_t>(random() % model.size());
                ASSERT_TRUE(tree.removeAt(index));
                model.erase(model.begin() + index);
            } else {
                Item probe(static_cast<int>(random() % 20));
                const CmObject* stored = tree.find(&probe);
                ASSERT_EQ(tree.remove(&probe), stored != nullptr);
                if (stored)
                    model.erase(std::find(model.begin(), model.end(), stored));
            }
            if (step % 50 == 0) {
                ASSERT_EQ(elementsOf(tree), model) << "order " << order << " step " << step;
                ASSERT_EQ(elementsBackwardOf(tree), model);
            }
        }
        ASSERT_EQ(elementsOf(tree), model);
        ASSERT_EQ(tree.getCount(), static_cast<int32_t>(model.size()));
        // Emptying in a random order loses every level.
        while (!model.empty()) {
            const auto index = static_cast<size_t>(random() % model.size());
            Item probe(static_cast<const Item*>(model[index])->value);
            const CmObject* stored = tree.find(&probe);
            ASSERT_TRUE(tree.remove(&probe));
            model.erase(std::find(model.begin(), model.end(), stored));
        }
        EXPECT_EQ(tree.getCount(), 0);
        EXPECT_EQ(tree.getHeight(), 0);
        CmAutoPtr<CmIterator> iterator(tree.createIterator());
        EXPECT_TRUE(iterator->isDone());
    }
}

TEST(BTree, HeightStaysLogarithmic)
{
    CmBTree tree;
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 1000; ++i) {
        items.push_back(std::make_unique<Item>(i));
        tree.add(items.back().get());
    }
    EXPECT_GE(tree.getHeight(), 7);  // at most 3^6 - 1 elements fit in 6 levels of order 3
    EXPECT_LE(tree.getHeight(), 10); // every inner node has at least 2 children
}

// --- dictionary ---

class BTreeDictionary : public ::testing::Test {
protected:
    void SetUp() override { Item::destroyed.clear(); }
};

TEST_F(BTreeDictionary, KeysAreUniqueAndLookupsAnswerTheStoredObjects)
{
    CmBTreeDictionary dictionary;
    Item key(1), value(10), sameKey(1), otherValue(11), missing(2);
    ASSERT_TRUE(dictionary.add(&key, &value));
    EXPECT_FALSE(dictionary.add(&sameKey, &otherValue));
    EXPECT_FALSE(dictionary.add(nullptr, &otherValue));
    EXPECT_EQ(dictionary.getCount(), 1);
    EXPECT_EQ(dictionary.get(&sameKey), &value);
    EXPECT_EQ(dictionary.findKey(&sameKey), &key);
    EXPECT_EQ(dictionary.find(&sameKey), &key);
    EXPECT_EQ(dictionary.get(&missing), nullptr);
    EXPECT_TRUE(dictionary.contains(&sameKey));
    EXPECT_EQ(dictionary.countEqual(&sameKey), 1);
    EXPECT_EQ(dictionary.countEqual(&missing), 0);
    EXPECT_FALSE(dictionary.setValue(&missing, &otherValue));
    ASSERT_TRUE(dictionary.setValue(&sameKey, &otherValue));
    EXPECT_EQ(dictionary.get(&key), &otherValue);

    Item plain(3);
    EXPECT_FALSE(dictionary.addAssociation(&plain));
    auto* association = new CmAssociation(&missing, &value);
    ASSERT_TRUE(dictionary.add(association)); // the container's add takes associations
    EXPECT_EQ(dictionary.lookup(&missing), association);
    EXPECT_EQ(valuesOf(dictionary).size(), 2u);
}

TEST_F(BTreeDictionary, SharedModeKeepsKeysAndValuesAliveWhileStored)
{
    CmBTreeDictionary dictionary;
    dictionary.ownership = CmOwnership::kShared;
    FRef<Item> key = FRef<Item>::adopt(new Item(1));
    FRef<Item> value = FRef<Item>::adopt(new Item(10));
    FRef<Item> replacement = FRef<Item>::adopt(new Item(11));
    ASSERT_TRUE(dictionary.add(key.get(), value.get()));
    EXPECT_EQ(key->getRetainCount(), 2);
    EXPECT_EQ(value->getRetainCount(), 2);
    ASSERT_TRUE(dictionary.setValue(key.get(), replacement.get()));
    EXPECT_EQ(value->getRetainCount(), 1);
    EXPECT_EQ(replacement->getRetainCount(), 2);
    ASSERT_TRUE(dictionary.setValue(key.get(), replacement.get())); // the same value again
    EXPECT_EQ(replacement->getRetainCount(), 2);
    ASSERT_TRUE(dictionary.remove(key.get()));
    EXPECT_EQ(key->getRetainCount(), 1);
    EXPECT_EQ(replacement->getRetainCount(), 1);
    EXPECT_FALSE(dictionary.remove(key.get()));
}

TEST_F(BTreeDictionary, EveryRemovalDeletesTheAssociationAndReleasesPerMode)
{
    CmBTreeDictionary dictionary;
    dictionary.ownership = CmOwnership::kOwns;
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(dictionary.add(new Item(i), new Item(10 * i)));
    Item two(2);
    ASSERT_TRUE(dictionary.remove(&two));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20}));
    ASSERT_TRUE(dictionary.removeAt(0));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20, 1, 10}));
    CmAutoPtr<CmIterator> iterator(dictionary.createIterator());
    ASSERT_TRUE(dictionary.removeCurrent(*iterator));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20, 1, 10, 3, 30}));
    dictionary.removeAll();
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20, 1, 10, 3, 30, 4, 40}));
    EXPECT_EQ(dictionary.ownership, CmOwnership::kOwns);
    EXPECT_TRUE(dictionary.isEmpty());
}

TEST_F(BTreeDictionary, CopiesHaveAssociationsOfTheirOwn)
{
    Item key(1), value(10);
    CmBTreeDictionary plain;
    ASSERT_TRUE(plain.add(&key, &value));
    {
        CmBTreeDictionary copy(plain); // mode 0: the same key and value, another association
        EXPECT_EQ(copy.get(&key), &value);
        EXPECT_NE(copy.lookup(&key), plain.lookup(&key));
        copy = copy;
        EXPECT_EQ(copy.getCount(), 1);
    }
    EXPECT_EQ(plain.get(&key), &value);

    CmBTreeDictionary owner;
    owner.ownership = CmOwnership::kOwns;
    owner.add(new Item(2), new Item(20));
    CmObject* clone = owner.clone();
    auto* copy = static_cast<CmBTreeDictionary*>(clone);
    Item two(2);
    EXPECT_NE(copy->findKey(&two), owner.findKey(&two));
    EXPECT_EQ(static_cast<Item*>(copy->get(&two))->value, 20);
    clone->release();
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2, 20}));
}

} // namespace
