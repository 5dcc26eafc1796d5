// The doubly linked intrusive list: CmIDLink (an element whose forward and back links live in it),
// CmIDLinkedList (chains such elements without allocating) and its iterator.
#pragma once

#include <atomic>
#include <cstdint>

#include "collect/cmlinklistbase.h"
#include "collect/cmlistiterator.h"

// An element that can stand in one CmIDLinkedList at a time. Owned as its list's ownership mode
// says; used on its list's thread. A copy stands in no list.
class CmIDLink : public CmObject {
    OX_CLASS(CmIDLink, CmObject)
public:
    CmIDLink() = default;
    CmIDLink(const CmIDLink& other) : CmObject(other) {}
    CmIDLink& operator=(const CmIDLink& other)
    {
        CmObject::operator=(other); // the links belong to this element's place, not to the value
        return *this;
    }

    CmIDLink* getNext() const { return next_; }
    CmIDLink* getPrevious() const { return previous_; }
    // Whether it stands in a list: its links alone cannot tell for the only element of a list.
    bool isLinked() const { return linked_; }

private:
    friend class CmIDLinkedList;
    CmIDLink* next_ = nullptr;
    CmIDLink* previous_ = nullptr;
    bool linked_ = false;
};

// A list that chains CmIDLink elements through their own links: no allocation on insertion or
// removal, constant-time removal of a known element. Reference-counted; its holder serialises
// access. Searches and copies as every intrusive list does (CmLinkListBase).
class CmIDLinkedList : public CmLinkListBase<CmIDLinkedList, CmIDLink> {
    OX_CLASS(CmIDLinkedList, CmContainer)
public:
    using CmLinkListBase::remove;

    CmIDLinkedList();
    explicit CmIDLinkedList(const CmContainer& other);
    CmIDLinkedList(const CmIDLinkedList& other);
    CmIDLinkedList& operator=(const CmIDLinkedList& other);
    ~CmIDLinkedList() override;

    bool append(CmIDLink* element);
    bool prepend(CmIDLink* element);
    // Index 0..count: 0 prepends, count appends, otherwise before the element at that index.
    bool insertAt(int32_t index, CmIDLink* element);
    bool addSorted(CmIDLink* element);
    bool replaceAt(int32_t index, CmIDLink* element);
    // Next to an element of this list.
    bool insertAfter(CmIDLink* linked, CmIDLink* element);
    bool insertBefore(CmIDLink* linked, CmIDLink* element);
    bool insertAfter(CmIterator& iterator, CmIDLink* element);
    bool insertBefore(CmIterator& iterator, CmIDLink* element);

    // Unlinks an element that is linked, clears its links and releases it per the mode.
    bool remove(CmIDLink* element);
    void removeAll() override;
    // Take-out: the caller receives the element with the list's reference.
    CmIDLink* removeFirst();
    CmIDLink* removeLast();

    // Empties this list, then takes the other's elements and mode, leaving it empty.
    bool takeOver(CmIDLinkedList& other);
    // Exchanges contents and modes.
    bool swap(CmIDLinkedList& other);
    CmIterator* createIterator() const override;

    // Changes with every change of the chain, and is never the same in two lists: what is worked out
    // from the order of the elements can be kept beside the stamp it was worked out under.
    uint64_t getStamp() const { return stamp_.load(std::memory_order_acquire); }
    // For an element whose place in such a reckoning changed without moving (its key changed).
    void restamp();

private:
    friend class CmListIteratorOf<CmIDLinkedList, CmIDLink>;
    static CmIDLink* predecessorOf(const CmIDLink* element) { return element->previous_; }
    void linkBefore(CmIDLink* next, CmIDLink* element); // null next: at the tail
    void unlink(CmIDLink* element);

    std::atomic<uint64_t> stamp_;
};

// Iterator of CmIDLinkedList; previous follows the back link.
using CmIDListIterator = CmListIteratorOf<CmIDLinkedList, CmIDLink>;
