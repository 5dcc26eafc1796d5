// What the four linked lists share: one iterator (forward along the links, back by a back link or
// a walk from the head) and one set of walks for searching by equality and by identity. Each list
// runs the same table, so a walk that fits one kind of list only shows up as a failure of another.
#include <gtest/gtest.h>

#include <vector>

#include "collect/cmdlinkedlist.h"
#include "collect/cmidlinkedlist.h"
#include "collect/cmilinkedlist.h"
#include "collect/cmlinkedlist.h"
#include "collectsupport.h"
#include "frame/base/cmobject.h"

namespace {

// A list of one kind holding the values 1 2 2 3, the two 2s different objects; `element(i)` is
// the object at position i, `equalTo(v)` a stranger equal to the value v.
struct NodeKind {
    template <class List>
    struct Filled {
        Filled()
        {
            list.ownership = CmOwnership::kShared;
            for (Item& item : items)
                list.append(&item);
        }
        ~Filled() { list.removeAll(); }
        CmObject* element(int index) { return &items[index]; }
        CmObject* equalTo(int value) { return stranger.value = value, &stranger; }
        int32_t indexOfEqual(const CmObject* element) const { return list.findIndex(element); }
        int32_t countOfEqual(const CmObject* element) const { return list.countEqual(element); }
        CmObject* found(const CmObject* element) const { return list.find(element); }
        bool removeElement(int index) { return list.removeObject(element(index)); }

        Item items[4] = {Item(1), Item(2), Item(2), Item(3)};
        Item stranger;
        List list;
    };
};

struct LinkKind {
    template <class List, class Link>
    struct Filled {
        Filled()
        {
            for (Link& link : links)
                list.append(&link);
        }
        ~Filled() { list.removeAll(); }
        CmObject* element(int index) { return &links[index]; }
        CmObject* equalTo(int value) { return stranger.value = value, &stranger; }
        int32_t indexOfEqual(const CmObject* element) const { return list.findIndex(element); }
        int32_t countOfEqual(const CmObject* element) const { return list.countEquals(element); }
        CmObject* found(const CmObject* element) const { return list.findEqual(element); }
        bool removeElement(int index) { return list.remove(&links[index]); }

        Link links[4] = {Link(1), Link(2), Link(2), Link(3)};
        Link stranger;
        List list;
    };
};

using Singly = NodeKind::Filled<CmLinkedList>;
using Doubly = NodeKind::Filled<CmDLinkedList>;
using IntrusiveSingly = LinkKind::Filled<CmILinkedList, LinkItem>;
using IntrusiveDoubly = LinkKind::Filled<CmIDLinkedList, DLinkItem>;

template <class Filled>
class ListWalks : public ::testing::Test {
protected:
    Filled filled;
};

using Kinds = ::testing::Types<Singly, Doubly, IntrusiveSingly, IntrusiveDoubly>;
TYPED_TEST_SUITE(ListWalks, Kinds);

TYPED_TEST(ListWalks, IteratorStepsBothWaysAndAnswersWhereItStood)
{
    auto& filled = this->filled;
    EXPECT_EQ(valuesOf(filled.list), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(valuesBackwardOf(filled.list), (std::vector<int>{3, 2, 2, 1}));

    CmAutoPtr<CmIterator> iterator(filled.list.createIterator());
    EXPECT_EQ(iterator->current(), filled.element(0));
    EXPECT_EQ(iterator->next(), filled.element(0));
    EXPECT_EQ(iterator->next(), filled.element(1));
    // Back from the second 2: the first 2 by identity, not the first element equal to it.
    EXPECT_EQ(iterator->previous(), filled.element(2));
    EXPECT_EQ(iterator->current(), filled.element(1));
    EXPECT_EQ(iterator->previous(), filled.element(1));
    EXPECT_EQ(iterator->previous(), filled.element(0)); // from the head: done
    EXPECT_TRUE(iterator->isDone());
    EXPECT_EQ(iterator->previous(), nullptr);
    EXPECT_EQ(iterator->next(), nullptr);

    // A removal in the middle leaves both directions whole.
    ASSERT_TRUE(filled.removeElement(1));
    EXPECT_EQ(valuesOf(filled.list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(valuesBackwardOf(filled.list), (std::vector<int>{3, 2, 1}));
    iterator->last();
    EXPECT_EQ(iterator->previous(), filled.element(3));
    EXPECT_EQ(iterator->current(), filled.element(2));
}

TYPED_TEST(ListWalks, SearchesByEqualityAndByIdentity)
{
    auto& filled = this->filled;
    EXPECT_EQ(filled.indexOfEqual(filled.equalTo(2)), 1);
    EXPECT_EQ(filled.countOfEqual(filled.equalTo(2)), 2);
    EXPECT_EQ(filled.found(filled.equalTo(2)), filled.element(1));
    EXPECT_EQ(filled.indexOfEqual(filled.equalTo(3)), 3);
    EXPECT_EQ(filled.indexOfEqual(filled.equalTo(7)), -1);
    EXPECT_EQ(filled.countOfEqual(filled.equalTo(7)), 0);
    EXPECT_EQ(filled.found(filled.equalTo(7)), nullptr);
    EXPECT_EQ(filled.indexOfEqual(nullptr), -1);
    EXPECT_EQ(filled.countOfEqual(nullptr), 0);

    // The iterator's own element counts by identity: the second 2 stands at 2.
    CmAutoPtr<CmIterator> iterator(filled.list.createIterator());
    iterator->last();
    iterator->previous();
    ASSERT_EQ(iterator->current(), filled.element(2));
    EXPECT_EQ(filled.list.indexOfCurrent(*iterator), 2);

    for (int index : {-1, 0, 3, 4})
        EXPECT_EQ(filled.list.at(index), index >= 0 && index < 4 ? filled.element(index) : nullptr) << index;
}

} // namespace
