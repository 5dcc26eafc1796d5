// The singly linked intrusive list: CmILink (an element whose forward link lives in it),
// CmILinkedList (chains such elements without allocating) and its iterator.
#pragma once

#include "collect/cmlinklistbase.h"
#include "collect/cmlistiterator.h"

// An element that can stand in one CmILinkedList at a time. Owned as its list's ownership mode
// says; used on its list's thread. A copy stands in no list.
class CmILink : public CmObject {
    OX_CLASS(CmILink, CmObject)
public:
    CmILink() = default;
    CmILink(const CmILink& other) : CmObject(other) {}
    CmILink& operator=(const CmILink& other)
    {
        CmObject::operator=(other); // the link belongs to this element's place, not to the value
        return *this;
    }

    CmILink* getNext() const { return next_; }

private:
    friend class CmILinkedList;
    CmILink* next_ = nullptr;
};

// A list that chains CmILink elements through their own forward link: no allocation; removal of
// anything but the head, and stepping back, walk from the head. Reference-counted; its holder
// serialises access. Searches and copies as every intrusive list does (CmLinkListBase).
class CmILinkedList : public CmLinkListBase<CmILinkedList, CmILink> {
    OX_CLASS(CmILinkedList, CmContainer)
public:
    using CmLinkListBase::remove;

    CmILinkedList() = default;
    explicit CmILinkedList(const CmContainer& other);
    CmILinkedList(const CmILinkedList& other);
    CmILinkedList& operator=(const CmILinkedList& other);
    ~CmILinkedList() override;

    bool append(CmILink* element);
    bool prepend(CmILink* element);
    // Index 0..count - 1 only: before the element at that index.
    bool insertAt(int32_t index, CmILink* element);
    bool replaceAt(int32_t index, CmILink* element);
    // Next to the first element that isEqual the reference.
    bool insertAfter(const CmObject* reference, CmILink* element);
    bool insertBefore(const CmObject* reference, CmILink* element);
    // Next to the iterator's current element, found by identity from the head.
    bool insertAfter(CmIterator& iterator, CmILink* element);
    bool insertBefore(CmIterator& iterator, CmILink* element);

    // Unlinks that very element (found from the head) and releases it per the mode.
    bool remove(CmILink* element);
    void removeAll() override;
    CmILink* removeFirst();
    CmILink* removeLast();
    CmIterator* createIterator() const override;

private:
    friend class CmListIteratorOf<CmILinkedList, CmILink>;
    void linkAfter(CmILink* previous, CmILink* element); // null previous: at the head
    void unlink(CmILink* previous, CmILink* element);
    CmILink* predecessorOf(const CmILink* element) const { return cmlistwalk::predecessorOf(head_, element); }
    bool holds(const CmILink* element) const;
};

// Iterator of CmILinkedList; previous walks from the head.
using CmIListIterator = CmListIteratorOf<CmILinkedList, CmILink>;
