// CmDLinkedList, the doubly linked list (cheap removal at the tail and stepping back), and its
// iterator.
#pragma once

#include "collect/cmlistiterator.h"
#include "collect/cmnodelistbase.h"

// One node of a CmDLinkedList; owned by its list, allocated per insertion.
struct CmDListNode {
    CmDListNode* next;
    CmObject* element; // never null
    CmDListNode* previous;
};

// A doubly linked list with head and tail. Reference-counted; its holder serialises access.
class CmDLinkedList : public CmNodeListBase<CmDLinkedList, CmDListNode> {
    OX_CLASS(CmDLinkedList, CmContainer)
public:
    CmDLinkedList() = default;
    explicit CmDLinkedList(const CmContainer& other);
    CmDLinkedList(const CmDLinkedList& other);
    CmDLinkedList& operator=(const CmDLinkedList& other);
    ~CmDLinkedList() override;

    bool append(CmObject* element);
    bool prepend(CmObject* element);
    // Index 0..count - 1 only: before the node at that index (no appending).
    bool insertAt(int32_t index, CmObject* element);
    // Next to the first node whose element isEqual the reference.
    bool insertAfter(const CmObject* reference, CmObject* element);
    bool insertBefore(const CmObject* reference, CmObject* element);
    // Next to the iterator's own node (an iterator of another kind: the first node holding its
    // current element).
    bool insertAfter(CmIterator& iterator, CmObject* element);
    bool insertBefore(CmIterator& iterator, CmObject* element);

    bool removeAt(int32_t index) override;
    bool removeObject(const CmObject* element);
    CmObject* removeFirst();
    CmObject* removeLast();
    CmIterator* createIterator() const override;

private:
    friend class CmListIteratorOf<CmDLinkedList, CmDListNode>;
    static CmDListNode* predecessorOf(const CmDListNode* node) { return node->previous; }
    CmDListNode* nodeOf(CmIterator& iterator) const;
    bool linkBefore(CmDListNode* next, CmObject* element); // null next: at the tail
    void unlink(CmDListNode* node);                        // frees the node, keeps the element
};

// Iterator of CmDLinkedList (and of the dictionary built on it); previous follows the back link.
using CmDListIterator = CmListIteratorOf<CmDLinkedList, CmDListNode>;
