// The arrays: growth by a fixed step, fixed arrays, capacity changes, sorting and the ordered
// array's placement and binary search.
#include <gtest/gtest.h>

#include "collect/cmarray.h"
#include "collect/cmlinkedlist.h"
#include "collect/cmorderedarray.h"
#include "collectsupport.h"
#include "frame/base/fclass.h"

namespace {

// Ordered by rank but equal only to itself: tells a search by compare from one by isEqual.
class Ranked : public CmObject {
    OX_CLASS(Ranked, CmObject)
public:
    explicit Ranked(int rank = 0) : rank(rank) {}
    int32_t compare(const CmObject* other) const override
    {
        const int theirs = static_cast<const Ranked*>(other)->rank;
        return rank < theirs ? -1 : (rank > theirs ? 1 : 0);
    }
    int rank;
};
OX_UNREGISTERED_CLASS(Ranked)

class Arrays : public ::testing::Test {
protected:
    void SetUp() override { Item::destroyed.clear(); }
};

TEST_F(Arrays, GrowsByItsStepAndAFixedArrayRefusesWhenFull)
{
    CmArray array(2, 3);
    Item a(1), b(2), c(3);
    array.add(&a);
    array.add(&b);
    EXPECT_EQ(array.getCapacity(), 2);
    ASSERT_TRUE(array.add(&c));
    EXPECT_EQ(array.getCapacity(), 5);
    EXPECT_EQ(array.getCount(), 3);

    CmLinkedList list;
    list.add(&a);
    list.add(&b);
    CmArray fixed(list);
    EXPECT_EQ(fixed.getGrowBy(), 0);
    EXPECT_EQ(fixed.getCapacity(), 2);
    EXPECT_FALSE(fixed.add(&c));
    EXPECT_FALSE(fixed.insertAt(0, &c));
    ASSERT_TRUE(fixed.setCapacity(3));
    EXPECT_TRUE(fixed.add(&c));
    EXPECT_EQ(valuesOf(fixed), (std::vector<int>{1, 2, 3}));

    CmArray negativeStep(0, -5); // a negative step would shrink on growth: it is fixed instead
    EXPECT_EQ(negativeStep.getGrowBy(), 0);
    EXPECT_FALSE(negativeStep.add(&a));
}

TEST_F(Arrays, InsertReplaceRemoveAndSwapKeepTheSlotsDense)
{
    CmArray array;
    Item a(1), b(2), c(3), x(9);
    array.add(&a);
    array.add(&c);
    ASSERT_TRUE(array.insertAt(1, &b));
    ASSERT_TRUE(array.insertAt(3, &x)); // count appends
    EXPECT_FALSE(array.insertAt(5, &x));
    EXPECT_FALSE(array.insertAt(-1, &x));
    EXPECT_EQ(valuesOf(array), (std::vector<int>{1, 2, 3, 9}));

    ASSERT_TRUE(array.removeAt(0));
    EXPECT_EQ(valuesOf(array), (std::vector<int>{2, 3, 9}));
    EXPECT_EQ(array.at(3), nullptr);
    EXPECT_FALSE(array.removeAt(3));
    ASSERT_TRUE(array.replaceAt(2, &a));
    EXPECT_FALSE(array.replaceAt(3, &a));
    EXPECT_TRUE(array.swapElements(0, 0));
    EXPECT_TRUE(array.swapElements(0, 2));
    EXPECT_FALSE(array.swapElements(0, 3));
    EXPECT_EQ(valuesOf(array), (std::vector<int>{1, 3, 2}));
    array.sort();
    EXPECT_EQ(valuesOf(array), (std::vector<int>{1, 2, 3}));

    Item equalToTwo(2);
    EXPECT_FALSE(array.remove(&equalToTwo)); // only that very object
    EXPECT_EQ(array.findIndex(&equalToTwo), 1);
    EXPECT_EQ(array.findObject(&equalToTwo), -1);
    ASSERT_TRUE(array.remove(&b));
    EXPECT_EQ(valuesOf(array), (std::vector<int>{1, 3}));
}

TEST_F(Arrays, SetCapacityBelowTheCountReleasesTheCutOff)
{
    CmArray array;
    array.ownership = CmOwnership::kOwns;
    for (int value : {1, 2, 3, 4})
        array.add(new Item(value));
    ASSERT_TRUE(array.setCapacity(2));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{3, 4}));
    EXPECT_EQ(array.getCount(), 2);
    EXPECT_EQ(array.getCapacity(), 2);
    ASSERT_TRUE(array.setCapacity(0));
    EXPECT_EQ(Item::destroyed, (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(array.getCapacity(), 0);
    EXPECT_TRUE(array.isEmpty());
    EXPECT_FALSE(array.setCapacity(-1));
    ASSERT_TRUE(array.add(new Item(5))); // grows again from nothing
    EXPECT_EQ(array.getCapacity(), 10);
}

TEST_F(Arrays, AnIteratorSteppedBackPastTheStartIsDone)
{
    CmArray array;
    Item a(1), b(2);
    array.add(&a);
    array.add(&b);
    CmAutoPtr<CmIterator> iterator(array.createIterator());
    iterator->next();
    ASSERT_TRUE(array.removeCurrent(*iterator)); // the element at index 1
    EXPECT_EQ(valuesOf(array), (std::vector<int>{1}));
    iterator->first();
    iterator->previous();
    EXPECT_TRUE(iterator->isDone());
    EXPECT_EQ(iterator->next(), nullptr);
    EXPECT_EQ(iterator->current(), nullptr);
}

TEST_F(Arrays, OrderedArrayKeepsEqualElementsInInsertionOrder)
{
    CmOrderedArray ordered;
    Item a(5, 1), b(1, 2), c(5, 3), d(3, 4), e(5, 5);
    for (Item* item : {&a, &b, &c, &d, &e})
        ASSERT_TRUE(ordered.add(item));
    std::vector<const CmObject*> order;
    CmAutoPtr<CmIterator> iterator(ordered.createIterator());
    while (!iterator->isDone())
        order.push_back(iterator->next());
    EXPECT_EQ(order, (std::vector<const CmObject*>{&b, &d, &a, &c, &e}));
    Item five(5);
    EXPECT_EQ(ordered.findIndex(&five), 2); // the first of the equal run
    EXPECT_EQ(ordered.find(&five), &a);
    EXPECT_EQ(ordered.findInsertIndex(&five), 5);
    Item two(2);
    EXPECT_EQ(ordered.findIndex(&two), -1);
    EXPECT_EQ(ordered.findInsertIndex(&two), 1);
    EXPECT_EQ(ordered.countEqual(&five), 3);
}

TEST_F(Arrays, OrderedArrayFindsByIsEqualUpToTwoElementsAndByCompareBeyond)
{
    Ranked one(1), two(2), three(3), probeTwo(2);
    CmOrderedArray ordered;
    ordered.add(&two);
    ordered.add(&one);
    EXPECT_EQ(ordered.findIndex(&probeTwo), -1); // isEqual: identity for Ranked
    EXPECT_EQ(ordered.findIndex(&two), 1);
    ordered.add(&three);
    EXPECT_EQ(ordered.findIndex(&probeTwo), 1); // compare = 0 is enough
    EXPECT_TRUE(ordered.contains(&probeTwo));
    EXPECT_FALSE(ordered.containsObject(&probeTwo));
}

TEST_F(Arrays, OrderedArrayRemovesAnEqualElementAndRefusesWhenFixed)
{
    CmOrderedArray ordered(0, 1);
    ordered.ownership = CmOwnership::kOwns;
    ordered.add(new Item(2));
    ordered.add(new Item(1));
    Item probe(2);
    ASSERT_TRUE(ordered.remove(&probe)); // isEqual, not identity
    EXPECT_EQ(Item::destroyed, (std::vector<int>{2}));
    EXPECT_FALSE(ordered.remove(&probe));

    CmOrderedArray fixed(1, 0);
    Item a(1), b(0);
    EXPECT_TRUE(fixed.add(&a));
    EXPECT_EQ(fixed.findInsertIndex(&b), -1);
    EXPECT_FALSE(fixed.add(&b));
    EXPECT_EQ(valuesOf(fixed), (std::vector<int>{1}));
}

TEST_F(Arrays, AssignmentTakesStepCapacityModeAndElements)
{
    CmArray source(4, 7);
    source.ownership = CmOwnership::kOwns;
    source.add(new Item(1));
    CmArray target;
    Item kept(9);
    target.add(&kept);
    target = source;
    EXPECT_EQ(target.getGrowBy(), 7);
    EXPECT_EQ(target.getCapacity(), 4);
    EXPECT_EQ(target.ownership, CmOwnership::kOwns);
    EXPECT_EQ(valuesOf(target), (std::vector<int>{1}));
    EXPECT_NE(target.at(0), source.at(0));
    target = target;
    EXPECT_EQ(valuesOf(target), (std::vector<int>{1}));
}

} // namespace
