// The intrusive lists: links kept in the elements, the search hooks, whole-list exchanges and
// copies that never steal elements from their list.
#include <gtest/gtest.h>

#include "collect/cmidlinkedlist.h"
#include "collect/cmilinkedlist.h"
#include "collectsupport.h"

namespace {

TEST(IntrusiveLists, LinksFollowInsertionAndRemoval)
{
    DLinkItem a(1), b(2), c(3), d(4);
    CmIDLinkedList list;
    ASSERT_TRUE(list.append(&b));
    ASSERT_TRUE(list.prepend(&a));
    ASSERT_TRUE(list.insertAt(2, &d)); // index = count appends
    ASSERT_TRUE(list.insertBefore(&d, &c));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(valuesBackwardOf(list), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(a.getPrevious(), nullptr);
    EXPECT_EQ(d.getNext(), nullptr);
    EXPECT_EQ(c.getPrevious(), &b);

    ASSERT_TRUE(list.remove(&c));
    EXPECT_EQ(c.getNext(), nullptr);
    EXPECT_EQ(c.getPrevious(), nullptr);
    EXPECT_FALSE(list.remove(&c)); // no longer linked
    EXPECT_EQ(list.removeLast(), &d);
    EXPECT_EQ(list.removeFirst(), &a);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{2}));
    EXPECT_FALSE(list.insertAt(2, &a));
}

TEST(IntrusiveLists, ContainerSearchesAreHooksOnPlainLists)
{
    DLinkItem a(1), b(2), probe(2);
    CmIDLinkedList list;
    list.append(&a);
    list.append(&b);
    EXPECT_EQ(list.find(&b), nullptr);
    EXPECT_FALSE(list.contains(&b));
    EXPECT_EQ(list.countEqual(&b), 0);
    CmContainer& asContainer = list;
    EXPECT_FALSE(asContainer.remove(&b));
    EXPECT_EQ(list.findEqual(&probe), &b);
    EXPECT_TRUE(list.containsEqual(&probe));
    EXPECT_EQ(list.countEquals(&probe), 1);
    EXPECT_EQ(list.findIndex(&probe), 1);
    EXPECT_TRUE(list.containsObject(&b));
    EXPECT_FALSE(list.removeLink(&probe)); // equal one found, but the probe itself is not linked
    EXPECT_TRUE(list.removeLink(&b));
    EXPECT_EQ(list.getCount(), 1);
}

TEST(IntrusiveLists, OnlyLinkElementsAreTaken)
{
    Item notALink(1);
    CmIDLinkedList doubly;
    CmILinkedList singly;
    EXPECT_FALSE(doubly.add(&notALink));
    EXPECT_FALSE(singly.add(&notALink));
    DLinkItem wrongKind(1);
    EXPECT_FALSE(singly.add(&wrongKind));
    EXPECT_TRUE(doubly.isEmpty());
    EXPECT_TRUE(singly.isEmpty());
}

TEST(IntrusiveLists, ElementMovesBetweenListsAndStaleLinksAreOverwritten)
{
    LinkItem a(1), b(2), c(3);
    CmILinkedList first, second;
    first.append(&a);
    first.append(&c);
    ASSERT_EQ(first.removeFirst(), &a);
    EXPECT_EQ(a.getNext(), nullptr); // removal clears the link
    second.append(&b);
    second.append(&a);
    EXPECT_EQ(valuesOf(second), (std::vector<int>{2, 1}));

    CmILinkedList third;
    first.prepend(&b); // b's link now points at c
    ASSERT_EQ(b.getNext(), &c);
    ASSERT_TRUE(third.append(&b));
    EXPECT_EQ(b.getNext(), nullptr);
    EXPECT_EQ(valuesOf(third), (std::vector<int>{2}));
}

TEST(IntrusiveLists, SinglyLinkedIndexRangeAndRemoval)
{
    LinkItem a(1), b(2), c(3), x(9);
    CmILinkedList list;
    EXPECT_FALSE(list.insertAt(0, &x)); // empty: no index to insert before
    list.append(&a);
    list.append(&b);
    EXPECT_FALSE(list.insertAt(2, &x)); // count: no appending by index
    ASSERT_TRUE(list.insertAt(1, &c));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(valuesBackwardOf(list), (std::vector<int>{2, 3, 1}));
    ASSERT_TRUE(list.remove(&b)); // the tail: the walk finds the new tail
    EXPECT_EQ(list.removeLast(), &c);
    ASSERT_TRUE(list.append(&b));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2}));
    EXPECT_FALSE(list.remove(&x));
}

TEST(IntrusiveLists, OwnershipModesCountOnTheElements)
{
    DLinkItem a(1), b(2);
    LinkItem c(3);
    {
        CmIDLinkedList list;
        list.ownership = CmOwnership::kShared;
        list.append(&a);
        list.prepend(&b);
        EXPECT_EQ(a.retains + b.retains, 2);
        list.remove(&a);
        EXPECT_EQ(a.releases, 1);
        CmILinkedList singly;
        singly.ownership = CmOwnership::kShared;
        singly.prepend(&c);
        EXPECT_EQ(c.retains, 1);
        ASSERT_TRUE(singly.removeAt(0));
        EXPECT_EQ(c.releases, 1);
        EXPECT_EQ(list.removeFirst(), &b); // take-out: no release
        EXPECT_EQ(b.releases, 0);
        list.append(&b);
    } // destruction releases what is left, once
    EXPECT_EQ(b.releases, 1);
    EXPECT_EQ(a.releases, 1);
}

TEST(IntrusiveLists, ReplaceAtKeepsHeadAndTail)
{
    DLinkItem a(1), b(2), c(3), x(8), y(9);
    CmIDLinkedList list;
    list.ownership = CmOwnership::kShared;
    for (DLinkItem* item : {&a, &b, &c})
        list.append(item);
    ASSERT_TRUE(list.replaceAt(0, &x));
    ASSERT_TRUE(list.replaceAt(2, &y));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{8, 2, 9}));
    EXPECT_EQ(valuesBackwardOf(list), (std::vector<int>{9, 2, 8}));
    EXPECT_EQ(a.releases, 1);
    EXPECT_EQ(a.getNext(), nullptr);
    ASSERT_TRUE(list.replaceAt(1, &b)); // its own place: nothing changes
    EXPECT_EQ(b.releases, 0);
    EXPECT_EQ(list.getCount(), 3);
    EXPECT_FALSE(list.replaceAt(3, &a));
}

TEST(IntrusiveLists, SortedInsertionAndIteratorRelativeInsertion)
{
    DLinkItem one(1), three(3), five(5), threeAgain(3), two(2), four(4);
    CmIDLinkedList list;
    for (DLinkItem* item : {&three, &five, &one, &threeAgain})
        ASSERT_TRUE(list.addSorted(item));
    EXPECT_EQ(list.at(1), &three);
    EXPECT_EQ(list.at(2), &threeAgain); // after the equal one
    CmAutoPtr<CmIterator> iterator(list.createIterator());
    iterator->next(); // current: three
    ASSERT_TRUE(list.insertBefore(*iterator, &two));
    iterator->last();
    ASSERT_TRUE(list.insertBefore(*iterator, &four));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3, 3, 4, 5}));
    EXPECT_EQ(list.indexOfCurrent(*iterator), 5);
    ASSERT_TRUE(list.removeCurrent(*iterator));
    EXPECT_EQ(list.getCount(), 5);
}

TEST(IntrusiveLists, TakeOverAndSwapMoveWholeChains)
{
    DLinkItem a(1), b(2), c(3);
    CmIDLinkedList left, right;
    left.append(&a);
    left.append(&b);
    right.ownership = CmOwnership::kShared;
    right.append(&c);
    ASSERT_TRUE(left.swap(right));
    EXPECT_EQ(left.ownership, CmOwnership::kShared);
    EXPECT_EQ(valuesOf(left), (std::vector<int>{3}));
    EXPECT_EQ(valuesOf(right), (std::vector<int>{1, 2}));
    EXPECT_FALSE(left.swap(left));

    right.ownership = CmOwnership::kNone;
    ASSERT_TRUE(right.takeOver(left)); // right's own elements: released per its mode 0
    EXPECT_EQ(valuesOf(right), (std::vector<int>{3}));
    EXPECT_EQ(right.ownership, CmOwnership::kShared);
    EXPECT_TRUE(left.isEmpty());
    EXPECT_EQ(left.at(0), nullptr);
    EXPECT_FALSE(right.takeOver(right));
    EXPECT_EQ(right.getCount(), 1);
    right.removeAll();
    EXPECT_EQ(c.releases, 1);
}

TEST(IntrusiveLists, CopiesHoldClonesAndLeaveTheSourceIntact)
{
    DLinkItem a(1), b(2);
    CmIDLinkedList source; // mode 0: its elements are not its own to hand out
    source.append(&a);
    source.append(&b);
    {
        CmIDLinkedList copy(source);
        EXPECT_EQ(copy.ownership, CmOwnership::kOwns);
        EXPECT_EQ(valuesOf(copy), (std::vector<int>{1, 2}));
        EXPECT_NE(copy.at(0), &a);
        // DLinkItem counts instead of deleting itself: the clones are deleted here.
        while (CmIDLink* clone = copy.removeFirst())
            delete clone;
    }
    EXPECT_EQ(valuesOf(source), (std::vector<int>{1, 2}));
    EXPECT_EQ(valuesBackwardOf(source), (std::vector<int>{2, 1}));
    EXPECT_EQ(a.getNext(), &b);
}

} // namespace
