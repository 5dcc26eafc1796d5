// The linked lists and the stack: positional insertion, sorted insertion, take-out operations,
// duplicates and iterator-relative insertion.
#include <gtest/gtest.h>

#include "collect/cmdlinkedlist.h"
#include "collect/cmlinkedlist.h"
#include "collectsupport.h"
#include "frame/base/fref.h"

namespace {

class LinkedLists : public ::testing::Test {
protected:
    void SetUp() override { Item::destroyed.clear(); }
};

template <class List>
void ownValues(List& list, std::initializer_list<int> values)
{
    list.ownership = CmOwnership::kOwns;
    for (int value : values)
        list.append(new Item(value));
}

TEST_F(LinkedLists, InsertAtBoundsDifferBetweenTheLists)
{
    struct Case {
        int index;
        bool singly;
        bool doubly;
    };
    for (Case c : {Case{0, true, true}, Case{1, true, true}, Case{2, true, false}, Case{3, false, false},
                   Case{-1, false, false}}) {
        CmLinkedList singly;
        CmDLinkedList doubly;
        ownValues(singly, {1, 2});
        ownValues(doubly, {1, 2});
        auto* a = new Item(9);
        auto* b = new Item(9);
        EXPECT_EQ(singly.insertAt(c.index, a), c.singly) << c.index;
        EXPECT_EQ(doubly.insertAt(c.index, b), c.doubly) << c.index;
        if (c.singly)
            EXPECT_EQ(singly.at(c.index), a);
        else
            a->release();
        if (c.doubly)
            EXPECT_EQ(doubly.at(c.index), b);
        else
            b->release();
    }
    CmDLinkedList empty;
    Item item(1);
    EXPECT_FALSE(empty.insertAt(0, &item)); // the doubly linked list never appends by index
}

TEST_F(LinkedLists, PositionalOperationsActOnTheNodeAtTheIndex)
{
    // The same object twice: index 2 means the second occurrence, not the first.
    CmLinkedList list;
    Item a(1), b(2), c(3);
    list.append(&a);
    list.append(&b);
    list.append(&a);
    ASSERT_TRUE(list.insertAt(2, &c));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3, 1}));
    ASSERT_TRUE(list.removeAt(3));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3}));
    // remove by object takes the first occurrence
    list.append(&a);
    ASSERT_TRUE(list.remove(&a));
    EXPECT_EQ(valuesOf(list), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(list.countEqual(&a), 1);
}

TEST_F(LinkedLists, AddSortedPlacesEqualElementsAtTheEnds)
{
    CmLinkedList list;
    Item one(1, 0), three(3, 0), five(5, 0);
    Item oneAgain(1, 1), threeAgain(3, 1), fiveAgain(5, 1);
    for (Item* item : {&three, &one, &five})
        ASSERT_TRUE(list.addSorted(item));
    ASSERT_TRUE(list.addSorted(&fiveAgain));  // equal to the tail: after it
    ASSERT_TRUE(list.addSorted(&oneAgain));   // equal to the head: before it
    ASSERT_TRUE(list.addSorted(&threeAgain)); // equal to a middle element: after it
    std::vector<const Item*> order;
    CmAutoPtr<CmIterator> iterator(list.createIterator());
    while (!iterator->isDone())
        order.push_back(static_cast<Item*>(iterator->next()));
    EXPECT_EQ(order, (std::vector<const Item*>{&oneAgain, &one, &three, &threeAgain, &five, &fiveAgain}));
    EXPECT_FALSE(list.addSorted(nullptr));
}

TEST_F(LinkedLists, TakeOutOperationsHandOverTheReference)
{
    CmLinkedList list;
    ownValues(list, {1, 2, 3});
    CmObject* last = list.removeLast();
    CmObject* first = list.removeFirst();
    EXPECT_TRUE(Item::destroyed.empty());
    EXPECT_EQ(valuesOf(list), (std::vector<int>{2}));
    last->release();
    first->release();

    CmObject* only = list.removeLast(); // one element: head and tail both go
    only->release();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.removeLast(), nullptr);
    EXPECT_EQ(list.removeFirst(), nullptr);
    Item item(4);
    list.ownership = CmOwnership::kNone;
    ASSERT_TRUE(list.append(&item)); // head and tail were both reset
    EXPECT_EQ(valuesOf(list), (std::vector<int>{4}));
}

TEST_F(LinkedLists, StackPushesAndPopsAtTheTop)
{
    CmStack stack;
    stack.ownership = CmOwnership::kOwns;
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_EQ(stack.top(), nullptr);
    stack.push(new Item(1));
    stack.push(new Item(2));
    stack.add(new Item(0)); // the generic add goes to the bottom
    EXPECT_EQ(static_cast<Item*>(stack.top())->value, 2);
    CmObject* popped = stack.pop();
    EXPECT_EQ(static_cast<Item*>(popped)->value, 2);
    EXPECT_TRUE(Item::destroyed.empty()); // popping does not release
    popped->release();
    EXPECT_EQ(valuesOf(stack), (std::vector<int>{1, 0}));
}

TEST_F(LinkedLists, ReplaceAtInSharedModeSwapsOneReference)
{
    CmDLinkedList list;
    list.ownership = CmOwnership::kShared;
    FRef<Item> old = FRef<Item>::adopt(new Item(1));
    FRef<Item> replacement = FRef<Item>::adopt(new Item(2));
    list.append(old.get());
    ASSERT_TRUE(list.replaceAt(0, replacement.get()));
    EXPECT_EQ(old->getRetainCount(), 1);
    EXPECT_EQ(replacement->getRetainCount(), 2);
    // Putting an element in its own place leaves it alive with one reference from the list.
    ASSERT_TRUE(list.replaceAt(0, replacement.get()));
    EXPECT_EQ(replacement->getRetainCount(), 2);
    EXPECT_FALSE(list.replaceAt(1, old.get()));
    EXPECT_FALSE(list.replaceAt(0, nullptr));
}

TEST_F(LinkedLists, InsertionNextToReferencesAndIterators)
{
    Item a(1), b(2), c(3), x(8), y(9), probe(2);
    {
        CmLinkedList list;
        list.append(&a);
        list.append(&b);
        ASSERT_TRUE(list.insertAfter(&probe, &c)); // by equality
        ASSERT_TRUE(list.insertBefore(&probe, &x));
        EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 8, 2, 3}));
        Item missing(7);
        EXPECT_FALSE(list.insertAfter(&missing, &y));
        CmAutoPtr<CmIterator> iterator(list.createIterator());
        iterator->next(); // current: 8
        ASSERT_TRUE(list.insertAfter(*iterator, &y));
        EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 8, 9, 2, 3}));
        ASSERT_TRUE(list.removeCurrent(*iterator));
        EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 9, 2, 3}));
        EXPECT_EQ(list.findIndex(&probe), 2);
        iterator->last();
        EXPECT_EQ(list.indexOfCurrent(*iterator), 3);
    }
    {
        CmDLinkedList list;
        list.append(&a);
        list.append(&b);
        list.append(&c);
        CmAutoPtr<CmIterator> iterator(list.createIterator());
        iterator->last();
        ASSERT_TRUE(list.insertBefore(*iterator, &x)); // next to the iterator's own node
        ASSERT_TRUE(list.insertAfter(*iterator, &y));
        EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 8, 3, 9}));
        EXPECT_EQ(valuesBackwardOf(list), (std::vector<int>{9, 3, 8, 2, 1}));
        EXPECT_EQ(list.removeLast(), &y);
        EXPECT_EQ(valuesBackwardOf(list), (std::vector<int>{3, 8, 2, 1}));
    }
}

TEST_F(LinkedLists, RemoveAllReleasesInListOrderAndAppendAllKeepsTheMode)
{
    CmLinkedList owner;
    ownValues(owner, {3, 1, 2});
    CmLinkedList view;
    EXPECT_TRUE(view.appendAll(owner));
    EXPECT_TRUE(view.appendAll(view)); // only what was there before
    EXPECT_EQ(view.ownership, CmOwnership::kNone);
    EXPECT_EQ(valuesOf(view), (std::vector<int>{3, 1, 2, 3, 1, 2}));
    view.removeAll();
    EXPECT_TRUE(Item::destroyed.empty());
    owner.removeAll();
    EXPECT_EQ(Item::destroyed, (std::vector<int>{3, 1, 2}));
}

} // namespace
