// The value list: adding, removing by value, index and iterator, searches, the spare slot and the
// iterator's walk in both directions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "collect/cmvaluelist.h"

namespace {

std::vector<intptr_t> valuesOf(const CmValueList<>& list)
{
    std::vector<intptr_t> values;
    std::unique_ptr<CmValueIterator<intptr_t>> iterator(list.createIterator());
    while (!iterator->isDone())
        values.push_back(*iterator->next());
    return values;
}

CmValueList<>& fill(CmValueList<>& list, std::initializer_list<intptr_t> values)
{
    for (intptr_t value : values)
        EXPECT_TRUE(list.add(value));
    return list;
}

TEST(ValueList, RemovesByValueIndexAndIterator)
{
    struct Case {
        const char* what;
        std::function<bool(CmValueList<>&)> removal;
        bool result;
        std::vector<intptr_t> left;
    };
    const std::vector<Case> cases = {
        {"value held twice: the first node", [](CmValueList<>& l) { return l.remove(2); }, true, {1, 3, 2}},
        {"absent value", [](CmValueList<>& l) { return l.remove(9); }, false, {1, 2, 3, 2}},
        {"index 0", [](CmValueList<>& l) { return l.removeAt(0); }, true, {2, 3, 2}},
        {"last index", [](CmValueList<>& l) { return l.removeAt(3); }, true, {1, 2, 3}},
        {"index equal to the count", [](CmValueList<>& l) { return l.removeAt(4); }, false, {1, 2, 3, 2}},
        {"negative index", [](CmValueList<>& l) { return l.removeAt(-1); }, false, {1, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        CmValueList<> list;
        fill(list, {1, 2, 3, 2});
        EXPECT_EQ(c.removal(list), c.result) << c.what;
        EXPECT_EQ(valuesOf(list), c.left) << c.what;
        EXPECT_EQ(list.getCount(), static_cast<int32_t>(c.left.size())) << c.what;
    }

    // After removing the last node, appending links behind the new last node.
    CmValueList<> list;
    fill(list, {1, 2});
    EXPECT_TRUE(list.removeAt(1));
    EXPECT_TRUE(list.add(5));
    EXPECT_EQ(valuesOf(list), (std::vector<intptr_t>{1, 5}));
    list.removeAll();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.add(7));
    EXPECT_EQ(valuesOf(list), (std::vector<intptr_t>{7}));
}

TEST(ValueList, RemovingAtTheIteratorKeepsTheWalkGoing)
{
    CmValueList<> list;
    fill(list, {1, 2, 2, 3, 2});
    std::unique_ptr<CmValueIterator<intptr_t>> iterator(list.createIterator());
    while (!iterator->isDone()) {
        if (*iterator->current() == 2)
            EXPECT_TRUE(list.removeCurrent(*iterator));
        else
            iterator->next();
    }
    EXPECT_EQ(valuesOf(list), (std::vector<intptr_t>{1, 3}));
    EXPECT_FALSE(list.removeCurrent(*iterator)); // done: nothing to remove
    EXPECT_TRUE(list.add(4));                    // the last node was fixed when the tail went
    EXPECT_EQ(valuesOf(list), (std::vector<intptr_t>{1, 3, 4}));

    // An iterator of another list removes the first node of that value.
    CmValueList<> other;
    fill(other, {3});
    std::unique_ptr<CmValueIterator<intptr_t>> foreign(other.createIterator());
    EXPECT_TRUE(list.removeCurrent(*foreign));
    EXPECT_EQ(valuesOf(list), (std::vector<intptr_t>{1, 4}));
}

TEST(ValueList, SearchesAndTheSpareSlot)
{
    CmValueList<> list;
    EXPECT_EQ(*list.at(0), 0); // the spare slot starts at zero
    fill(list, {10, 20, 10});
    EXPECT_EQ(*list.at(1), 20);
    EXPECT_EQ(list.at(3), list.spare());
    EXPECT_EQ(list.at(-1), list.spare());
    EXPECT_EQ(list.find(99), list.spare());
    EXPECT_EQ(list.find(10), list.at(0)); // the first node's own slot
    *list.find(20) = 21;                  // slots are writable in place
    EXPECT_TRUE(list.contains(21));
    EXPECT_FALSE(list.contains(20));
    EXPECT_EQ(list.countEqual(10), 2);
    EXPECT_EQ(list.countEqual(5), 0);
    EXPECT_EQ(list.getSize(), 3);

    std::unique_ptr<CmValueCollection<intptr_t>> fresh(list.newInstance());
    EXPECT_TRUE(fresh->isEmpty());
    EXPECT_NE(dynamic_cast<CmValueList<>*>(fresh.get()), nullptr);
}

TEST(ValueList, IteratorWalksBothWays)
{
    CmValueList<> empty;
    std::unique_ptr<CmValueIterator<intptr_t>> none(empty.createIterator());
    EXPECT_TRUE(none->isDone());
    EXPECT_EQ(none->next(), empty.spare());
    EXPECT_EQ(none->previous(), empty.spare());
    EXPECT_EQ(none->current(), empty.spare());

    CmValueList<> list;
    fill(list, {1, 2, 3});
    std::unique_ptr<CmValueIterator<intptr_t>> walk(list.createIterator());
    walk->last();
    std::vector<intptr_t> backwards;
    while (!walk->isDone())
        backwards.push_back(*walk->previous());
    EXPECT_EQ(backwards, (std::vector<intptr_t>{3, 2, 1})); // done after the first node
    walk->first();
    EXPECT_EQ(*walk->current(), 1);
}

TEST(ValueList, HoldsFullWidthPointersAndFunctions)
{
    int a = 0;
    CmValueList<void*> pointers;
    EXPECT_TRUE(pointers.add(&a));
    EXPECT_EQ(*pointers.at(0), &a);

    // Values above 32 bits are kept whole.
    CmValueList<> wide;
    const intptr_t big = static_cast<intptr_t>(0x123456789ABCLL);
    EXPECT_TRUE(wide.add(big));
    EXPECT_TRUE(wide.add(big + 0x100000000LL));
    EXPECT_EQ(wide.countEqual(big), 1);
    EXPECT_EQ(*wide.at(1), big + 0x100000000LL);

    using Provider = int (*)();
    CmValueList<Provider> functions;
    Provider one = [] { return 1; };
    EXPECT_TRUE(functions.add(one));
    EXPECT_EQ((*functions.at(0))(), 1);
}

} // namespace
