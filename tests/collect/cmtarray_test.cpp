// The value array: growth by its step, removal, the spare element for bad indexes, searches and
// its iterator.
#include <gtest/gtest.h>

#include <memory>

#include "collect/cmtarray.h"

namespace {

TEST(CmTArray, GrowsByItsStep)
{
    CmTArray<int64_t> array;
    EXPECT_EQ(array.getCapacity(), 0);
    int32_t growths = 0;
    for (int64_t i = 0; i < 25; ++i) {
        const int32_t before = array.getCapacity();
        ASSERT_TRUE(array.add(i * 10));
        growths += array.getCapacity() != before ? 1 : 0;
    }
    EXPECT_EQ(array.getCapacity(), 30);
    EXPECT_EQ(growths, 3);
    EXPECT_EQ(array.getCount(), 25);
    EXPECT_EQ(*array.at(24), 240);

    CmTArray<int64_t> fixed(2, 0);
    EXPECT_TRUE(fixed.add(1));
    EXPECT_TRUE(fixed.add(2));
    EXPECT_FALSE(fixed.add(3));
    EXPECT_EQ(fixed.getCount(), 2);
}

TEST(CmTArray, RemovalAndTheSpareElement)
{
    CmTArray<double> array;
    for (double v : {1.0, 2.0, 3.0, 2.0})
        array.add(v);
    EXPECT_FALSE(array.removeAt(4));
    EXPECT_EQ(array.getCount(), 4);
    // Bad indexes and absent values give the spare, never null.
    EXPECT_EQ(array.at(-1), array.getSpare());
    EXPECT_EQ(array.at(4), array.getSpare());
    const double absent = 9.0;
    EXPECT_EQ(array.find(&absent), array.getSpare());
    EXPECT_FALSE(array.contains(&absent));

    const double two = 2.0;
    EXPECT_EQ(array.countEqual(&two), 2);
    EXPECT_EQ(array.find(&two), array.at(1));
    ASSERT_TRUE(array.remove(&two));
    EXPECT_EQ(*array.at(1), 3.0);
    EXPECT_EQ(array.countEqual(&two), 1);
    ASSERT_TRUE(array.removeAt(0));
    EXPECT_EQ(*array.at(0), 3.0);
    array.removeAll();
    EXPECT_TRUE(array.isEmpty());
    EXPECT_EQ(array.getCapacity(), 10);
    EXPECT_FALSE(array.remove(&two));
}

TEST(CmTArray, CopyAndIterator)
{
    CmTArray<const char*> array(0, 3);
    const char* a = "a";
    const char* b = "b";
    array.add(a);
    array.add(b);
    CmTArray<const char*> copy(array);
    EXPECT_EQ(copy.getCapacity(), 3);
    EXPECT_EQ(copy.getGrowBy(), 3);
    EXPECT_EQ(*copy.at(1), b);

    std::unique_ptr<CmTIterator<const char*>> walk(array.createIterator());
    EXPECT_EQ(*walk->next(), a);
    EXPECT_EQ(*walk->current(), b);
    EXPECT_EQ(*walk->next(), b);
    EXPECT_TRUE(walk->isDone());
    EXPECT_EQ(walk->next(), array.getSpare());
    walk->last();
    EXPECT_EQ(*walk->previous(), b);
    EXPECT_EQ(*walk->previous(), a);
    EXPECT_TRUE(walk->isDone());
    walk->first();
    ASSERT_TRUE(array.removeCurrent(*walk));
    EXPECT_EQ(*array.at(0), b);

    std::unique_ptr<CmTCollection<const char*>> empty(array.createEmpty());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->getCapacity(), 0);
}

} // namespace
