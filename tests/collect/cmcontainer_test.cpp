// The container contract that every container keeps: searches, iteration, ownership modes,
// copying, the generic algorithms and the dump.
#include <gtest/gtest.h>

#include <sstream>

#include "collect/cmarray.h"
#include "collect/cmbtree.h"
#include "collect/cmdlinkedlist.h"
#include "collect/cmlinkedlist.h"
#include "collect/cmorderedarray.h"
#include "collectsupport.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"

namespace {

template <class T>
class ContainerContract : public ::testing::Test {
protected:
    void SetUp() override { Item::destroyed.clear(); }

    // Owns new items with these values, added in this order.
    void fill(std::initializer_list<int> values)
    {
        container.ownership = CmOwnership::kOwns;
        for (int value : values)
            ASSERT_TRUE(container.add(new Item(value)));
    }

    T container;
};

using Containers = ::testing::Types<CmLinkedList, CmDLinkedList, CmStack, CmArray, CmOrderedArray, CmBTree>;
TYPED_TEST_SUITE(ContainerContract, Containers);

TYPED_TEST(ContainerContract, EmptyContainerAnswersNothing)
{
    auto& c = this->container;
    Item probe(1);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(c.getCount(), 0);
    EXPECT_EQ(c.at(0), nullptr);
    EXPECT_EQ(c.indexOf(&probe), -1);
    EXPECT_EQ(c.find(&probe), nullptr);
    EXPECT_FALSE(c.remove(&probe));
    EXPECT_FALSE(c.removeAt(0));
    std::ostringstream out;
    c.dump(out);
    EXPECT_EQ(out.str(), std::string(c.getClassName()) + " contains -\n");
    CmAutoPtr<CmIterator> iterator(c.createIterator());
    EXPECT_TRUE(iterator->isDone());
    EXPECT_EQ(iterator->next(), nullptr);
    EXPECT_EQ(iterator->previous(), nullptr);
    EXPECT_EQ(iterator->current(), nullptr);
}

TYPED_TEST(ContainerContract, SearchesAndIndexAccess)
{
    auto& c = this->container;
    this->fill({1, 2, 3});
    Item two(2), three(3), nine(9);

    EXPECT_EQ(valuesOf(c), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(valuesBackwardOf(c), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(c.getCount(), 3);
    ASSERT_NE(c.at(1), nullptr);
    EXPECT_EQ(static_cast<Item*>(c.at(1))->value, 2);
    EXPECT_EQ(c.at(-1), nullptr);
    EXPECT_EQ(c.at(3), nullptr);

    // Searches find the stored element, never hand back the probe.
    CmObject* found = c.find(&two);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, &two);
    EXPECT_EQ(static_cast<Item*>(found)->value, 2);
    EXPECT_EQ(c.indexOf(&three), 2);
    EXPECT_EQ(c.indexOf(&nine), -1);
    EXPECT_TRUE(c.contains(&two));
    EXPECT_FALSE(c.contains(&nine));
    EXPECT_TRUE(c.containsObject(found));
    EXPECT_FALSE(c.containsObject(&two));
    EXPECT_EQ(c.countEqual(&two), 1);

    // A null argument is answered at once.
    EXPECT_EQ(c.find(nullptr), nullptr);
    EXPECT_FALSE(c.contains(nullptr));
    EXPECT_FALSE(c.containsObject(nullptr));
    EXPECT_EQ(c.countEqual(nullptr), 0);
    EXPECT_EQ(c.indexOf(nullptr), -1);
    EXPECT_FALSE(c.add(nullptr));
    EXPECT_FALSE(c.remove(nullptr));
    EXPECT_EQ(c.getCount(), 3);
}

TYPED_TEST(ContainerContract, IteratorSteppedPastEitherEndIsDone)
{
    this->fill({1, 2});
    CmAutoPtr<CmIterator> iterator(this->container.createIterator());
    EXPECT_EQ(static_cast<Item*>(iterator->previous())->value, 1);
    EXPECT_TRUE(iterator->isDone());
    EXPECT_EQ(iterator->next(), nullptr);
    EXPECT_EQ(iterator->current(), nullptr);
    iterator->last();
    EXPECT_EQ(static_cast<Item*>(iterator->next())->value, 2);
    EXPECT_TRUE(iterator->isDone());
    iterator->first();
    EXPECT_EQ(static_cast<Item*>(iterator->current())->value, 1);
}

TYPED_TEST(ContainerContract, IteratorHelpersSeekAndStep)
{
    this->fill({1, 2, 3, 4});
    Item three(3), nine(9);
    CmAutoPtr<CmIterator> iterator(this->container.createIterator());
    EXPECT_EQ(static_cast<Item*>(iterator->seekNext(&three))->value, 3);
    EXPECT_EQ(static_cast<Item*>(iterator->current())->value, 4); // one step past it
    EXPECT_EQ(iterator->seekNext(&nine), nullptr);
    EXPECT_TRUE(iterator->isDone());

    iterator->last();
    EXPECT_EQ(static_cast<Item*>(iterator->seekPrevious(&three))->value, 3);
    EXPECT_EQ(static_cast<Item*>(iterator->current())->value, 2);

    CmObject* second = this->container.at(1);
    EXPECT_TRUE(iterator->moveTo(second));
    EXPECT_EQ(iterator->current(), second);
    EXPECT_FALSE(iterator->moveTo(&three)); // equal, but not that object
    EXPECT_TRUE(iterator->isDone());

    iterator->first();
    EXPECT_EQ(static_cast<Item*>(iterator->forward(2))->value, 3);
    EXPECT_EQ(static_cast<Item*>(iterator->backward(1))->value, 2);
}

TYPED_TEST(ContainerContract, SharedModeRetainsPerAddAndReleasesPerRemoval)
{
    auto& c = this->container;
    c.ownership = CmOwnership::kShared;
    FRef<Item> item = FRef<Item>::adopt(new Item(5));
    ASSERT_TRUE(c.add(item.get()));
    ASSERT_TRUE(c.add(item.get()));
    EXPECT_EQ(item->getRetainCount(), 3);
    ASSERT_TRUE(c.remove(item.get()));
    EXPECT_EQ(item->getRetainCount(), 2);
    EXPECT_EQ(c.getCount(), 1);
    c.removeAll();
    EXPECT_EQ(item->getRetainCount(), 1);
    EXPECT_TRUE(c.isEmpty());
}

TYPED_TEST(ContainerContract, OwningModeReleasesEveryElementOnce)
{
    this->fill({1, 2, 3});
    this->container.removeAll();
    EXPECT_EQ(Item::destroyed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(this->container.getCount(), 0);
    EXPECT_EQ(this->container.at(0), nullptr);
}

TYPED_TEST(ContainerContract, CopiesCloneOwnedElementsAndShareTheOthers)
{
    this->fill({1, 2});
    TypeParam ownedCopy(this->container);
    EXPECT_EQ(ownedCopy.ownership, CmOwnership::kOwns);
    EXPECT_EQ(valuesOf(ownedCopy), (std::vector<int>{1, 2}));
    EXPECT_NE(ownedCopy.at(0), this->container.at(0));

    TypeParam shared;
    shared.ownership = CmOwnership::kShared;
    FRef<Item> item = FRef<Item>::adopt(new Item(7));
    shared.add(item.get());
    {
        CmObject* copy = shared.clone();
        auto* sharedCopy = static_cast<TypeParam*>(copy);
        EXPECT_EQ(sharedCopy->at(0), item.get());
        EXPECT_EQ(item->getRetainCount(), 3);
        copy->release();
    }
    EXPECT_EQ(item->getRetainCount(), 2);
}

TYPED_TEST(ContainerContract, AddAllClonesIntoAnOwnerAndCopesWithItself)
{
    this->fill({1, 2});
    TypeParam other;
    other.ownership = CmOwnership::kOwns;
    EXPECT_TRUE(other.addAll(this->container));
    EXPECT_EQ(valuesOf(other), (std::vector<int>{1, 2}));
    EXPECT_NE(other.at(0), this->container.at(0));

    EXPECT_TRUE(other.addAll(other));
    EXPECT_EQ(other.getCount(), 4);
}

TYPED_TEST(ContainerContract, CallbackWalksAndSelections)
{
    this->fill({1, 2, 3, 4});
    auto& c = this->container;

    std::vector<int> visited;
    c.forEach(
        [](CmObject* element, void* data) {
            auto* seen = static_cast<std::vector<int>*>(data);
            seen->push_back(static_cast<Item*>(element)->value);
            return seen->size() < 2; // stop after the second
        },
        &visited);
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));

    auto above = [](CmObject* element, void* data) { return static_cast<Item*>(element)->value > *static_cast<int*>(data); };
    int limit = 1;
    EXPECT_EQ(static_cast<Item*>(c.firstThat(above, &limit))->value, 2);
    EXPECT_EQ(static_cast<Item*>(c.lastThat(above, &limit))->value, 4);
    limit = 10;
    EXPECT_EQ(c.firstThat(above, &limit), nullptr);
    EXPECT_EQ(c.lastThat(above, &limit), nullptr);

    FRef<CmLinkedList> odd = FRef<CmLinkedList>::adopt(c.select(&Item::isOdd, nullptr));
    EXPECT_EQ(odd->ownership, CmOwnership::kNone);
    EXPECT_EQ(valuesOf(*odd), (std::vector<int>{1, 3}));
    EXPECT_EQ(static_cast<Item*>(c.firstThat(&Item::isOdd, nullptr))->value, 1);
    EXPECT_EQ(static_cast<Item*>(c.lastThat(&Item::isOdd, nullptr))->value, 3);

    Item three(3);
    FRef<CmLinkedList> equal = FRef<CmLinkedList>::adopt(c.selectEqual(&three));
    ASSERT_EQ(equal->getCount(), 1);
    EXPECT_NE(equal->at(0), &three);
}

TYPED_TEST(ContainerContract, DumpWritesHeadingThenEachElement)
{
    this->fill({1, 2});
    std::ostringstream out;
    this->container.dump(out);
    EXPECT_EQ(out.str(), std::string(this->container.getClassName()) + " contains -\nItem 1\nItem 2\n");
}

TEST(ContainerClasses, AreRegisteredWithTheirChains)
{
    CmLinkedList list;
    EXPECT_TRUE(list.isKindOf("CmContainer"));
    EXPECT_TRUE(list.isKindOf("FShared"));
    CmStack stack;
    EXPECT_TRUE(stack.isKindOf("CmLinkedList"));
    EXPECT_FALSE(stack.isClass("CmLinkedList"));
    CmOrderedArray ordered;
    EXPECT_FALSE(ordered.isKindOf("CmArray"));
    EXPECT_EQ(CmContainer::classObject().createObject(), nullptr); // abstract: no factory
}

} // namespace
