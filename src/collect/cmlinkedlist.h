// CmLinkedList, the singly linked list used most across the program, its iterator, and CmStack,
// a list whose top is the head.
#pragma once

#include "collect/cmlistiterator.h"
#include "collect/cmnodelistbase.h"

// One node of a CmLinkedList; owned by its list, allocated per insertion.
struct CmListNode {
    CmListNode* next;
    CmObject* element; // never null
};

// A singly linked list with head and tail. Reference-counted; its holder serialises access.
// The same element may stand in several nodes.
class CmLinkedList : public CmNodeListBase<CmLinkedList, CmListNode> {
    OX_CLASS(CmLinkedList, CmContainer)
public:
    CmLinkedList() = default;
    explicit CmLinkedList(const CmContainer& other);
    CmLinkedList(const CmLinkedList& other);
    CmLinkedList& operator=(const CmLinkedList& other);
    ~CmLinkedList() override;

    bool append(CmObject* element);
    bool prepend(CmObject* element);
    // Index 0..count: count appends, 0 prepends, otherwise before the node at that index.
    bool insertAt(int32_t index, CmObject* element);
    // Before the first element that the new one compares less than (after equal ones).
    bool addSorted(CmObject* element);
    // Next to the first node whose element isEqual the reference.
    bool insertAfter(const CmObject* reference, CmObject* element);
    bool insertBefore(const CmObject* reference, CmObject* element);
    // Next to the first node holding the iterator's current element (identity).
    bool insertAfter(CmIterator& iterator, CmObject* element);
    bool insertBefore(CmIterator& iterator, CmObject* element);

    bool removeAt(int32_t index) override;
    // Unlinks the first node holding that very object and releases it per the mode.
    bool removeObject(const CmObject* element);
    // Take-out: the caller receives the element with the list's reference.
    CmObject* removeFirst();
    CmObject* removeLast();

    bool containsObject(const CmObject* element) const override;
    // Adds the other's elements as they are, without cloning and without taking over its mode.
    bool appendAll(const CmContainer& other);
    CmIterator* createIterator() const override;

protected:
    CmObject* firstElement() const { return head_ ? head_->element : nullptr; }

private:
    friend class CmListIteratorOf<CmLinkedList, CmListNode>;
    CmListNode* predecessorOf(const CmListNode* node) const { return cmlistwalk::predecessorOf(head_, node); }
    CmListNode* nodeAt(int32_t index) const;
    CmListNode* nodeHolding(const CmObject* element) const;
    CmListNode* firstEqualNode(const CmObject* element) const;
    bool linkAfter(CmListNode* previous, CmObject* element); // null previous: at the head
    void unlink(CmListNode* previous, CmListNode* node);     // frees the node, keeps the element
};

// Iterator of CmLinkedList (and of CmStack); previous walks from the head.
using CmListIterator = CmListIteratorOf<CmLinkedList, CmListNode>;

// A stack on a CmLinkedList: the top is the head. The generic add appends at the bottom, so a
// stack read from an archive comes back in the order it was written (top first).
class CmStack : public CmLinkedList {
    OX_CLASS(CmStack, CmLinkedList)
public:
    CmStack() = default;
    CmStack(const CmStack& other) = default;
    CmStack& operator=(const CmStack& other) = default;

    bool push(CmObject* element) { return prepend(element); }
    // The caller takes over the stack's reference; null when empty.
    CmObject* pop() { return removeFirst(); }
    CmObject* top() const { return firstElement(); }
};
