// The value list: copies in order, the spare for every failed access, removal at both ends, the
// iterator's walk in both directions, and equality by value or by the element's own isEqual.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "collect/cmtlinkedlist.h"
#include "frame/storage/ffiletype.h"

namespace {

std::vector<int> contents(CmTLinkedList<int>& list)
{
    std::vector<int> values;
    std::unique_ptr<CmTIterator<int>> walk(list.createIterator());
    while (!walk->isDone())
        values.push_back(*walk->next());
    return values;
}

// The address of a value for the lists' pointer arguments (valid for the full expression).
template <class T>
const T* ref(const T& value)
{
    return &value;
}

bool hookA() { return true; }
bool hookB() { return false; }

} // namespace

TEST(CmTLinkedList, AddsCopiesInOrderAndAnswersTheSpareForFailedAccess)
{
    CmTLinkedList<int> list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.isSpare(list.at(0)));
    for (int value : {10, 20, 30, 20})
        ASSERT_TRUE(list.add(value));
    EXPECT_EQ(list.getCount(), 4);
    EXPECT_EQ(list.getCapacity(), 4);
    EXPECT_EQ(contents(list), (std::vector<int>{10, 20, 30, 20}));

    EXPECT_EQ(*list.at(2), 30);
    for (int bad : {-1, 4, 1000})
        EXPECT_TRUE(list.isSpare(list.at(bad))) << bad;
    EXPECT_TRUE(list.isSpare(list.find(ref(99))));
    EXPECT_EQ(*list.getSpare(), 0);

    EXPECT_EQ(list.find(ref(20)), list.at(1)); // the first of two equal elements
    EXPECT_TRUE(list.contains(ref(30)));
    EXPECT_FALSE(list.contains(ref(99)));
    EXPECT_EQ(list.countEqual(ref(20)), 2);
    EXPECT_EQ(list.countEqual(ref(99)), 0);
}

TEST(CmTLinkedList, RemovesAtEitherEndAndKeepsHeadAndTailRight)
{
    CmTLinkedList<int> list;
    for (int value : {1, 2, 3, 4})
        list.add(value);

    EXPECT_FALSE(list.removeAt(-1));
    EXPECT_FALSE(list.removeAt(4));
    ASSERT_TRUE(list.removeAt(3)); // the tail: the node before it becomes the tail
    ASSERT_TRUE(list.add(5));
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 5}));
    ASSERT_TRUE(list.removeAt(0));
    EXPECT_TRUE(list.remove(ref(3)));
    EXPECT_FALSE(list.remove(ref(3)));
    EXPECT_EQ(contents(list), (std::vector<int>{2, 5}));

    list.removeAll();
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(list.getHead(), nullptr);
    EXPECT_EQ(list.getTail(), nullptr);

    list.add(7);
    ASSERT_TRUE(list.removeAt(0)); // the only element
    EXPECT_EQ(list.getHead(), nullptr);
    EXPECT_EQ(list.getTail(), nullptr);
    EXPECT_TRUE(list.add(8));
    EXPECT_EQ(contents(list), (std::vector<int>{8}));
}

TEST(CmTLinkedList, IteratorWalksBothWaysAndRemovesItsCurrentElement)
{
    CmTLinkedList<int> list;
    for (int value : {1, 2, 3})
        list.add(value);
    std::unique_ptr<CmTIterator<int>> walk(list.createIterator());

    walk->last();
    EXPECT_EQ(*walk->previous(), 3);
    EXPECT_EQ(*walk->previous(), 2);
    EXPECT_EQ(*walk->previous(), 1); // from the head: done
    EXPECT_TRUE(walk->isDone());
    EXPECT_TRUE(list.isSpare(walk->current()));
    EXPECT_TRUE(list.isSpare(walk->next()));
    EXPECT_TRUE(list.isSpare(walk->previous()));

    walk->first();
    walk->next();
    EXPECT_EQ(*walk->current(), 2);
    EXPECT_TRUE(list.removeCurrent(*walk));
    EXPECT_EQ(contents(list), (std::vector<int>{1, 3}));

    walk->first();
    while (!walk->isDone())
        walk->next();
    EXPECT_FALSE(list.removeCurrent(*walk));

    std::unique_ptr<CmTCollection<int>> empty(list.createEmpty());
    EXPECT_TRUE(empty->isEmpty());
}

TEST(CmTLinkedList, ComparesFunctionPointersByAddressAndFileTypesByTheirKeys)
{
    using Hook = bool (*)();
    CmTLinkedList<Hook> hooks;
    hooks.add(hookA);
    hooks.add(hookB);
    EXPECT_EQ(*hooks.find(ref<Hook>(hookB)), hookB);
    EXPECT_EQ(*hooks.getSpare(), nullptr);
    EXPECT_TRUE(hooks.remove(ref<Hook>(hookA)));
    EXPECT_FALSE(hooks.contains(ref<Hook>(hookA)));

    CmTLinkedList<FFileType> types;
    types.add(FFileType("AIFF File", "AIFF", "aif", "aiff"));
    types.add(FFileType("Wave File", "WAVE", "wav"));
    const FFileType probe(nullptr, nullptr, nullptr, "aiff");
    const FFileType* found = types.find(&probe); // a different but equal value
    ASSERT_FALSE(types.isSpare(found));
    EXPECT_STREQ(found->getDescription().getText(), "AIFF File");
    EXPECT_FALSE(types.getSpare()->isDefined());
    EXPECT_TRUE(types.isSpare(types.find(ref(FFileType())))); // an empty type equals nothing
}
