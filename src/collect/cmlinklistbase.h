// CmLinkListBase: what the two intrusive lists share (CmILinkedList, singly linked, and
// CmIDLinkedList, doubly linked): the chain of elements that carry their own links, from head to
// tail, and every operation that only walks it from the head.
#pragma once

#include <cstdint>

#include "collect/cmcontainer.h"
#include "collect/cmlistwalk.h"

// The common part of an intrusive list. Derived links and unlinks elements and supplies append and
// remove(Link*); a Link answers getNext(). An element stands in one intrusive list at a time.
//
// The container searches find, contains and countEqual are hooks that answer null, false and 0
// here (subclasses that hold one kind of element search their own way); the container's remove
// asks contains first, so on a plain list use remove(Link*) or removeLink. The list's own searches
// ask each element: element->isEqual(argument).
template <class Derived, class Link>
class CmLinkListBase : public CmContainer {
public:
    // A copy always holds clones of the other's elements and owns them (mode 1): adding the other's
    // very elements would relink them out of the other list.
    void copyFrom(const CmContainer& other) override
    {
        ownership = CmOwnership::kOwns;
        addAll(other);
    }

    // Appends; false for null and for objects that are not Links.
    bool add(CmObject* element) override { return self().append(dynamic_cast<Link*>(element)); }
    bool remove(const CmObject* element) override
    {
        if (!contains(element))
            return false;
        return self().remove(dynamic_cast<Link*>(const_cast<CmObject*>(element)));
    }
    // remove, once an element that isEqual this one has been found in the list.
    bool removeLink(Link* element) { return containsEqual(element) && self().remove(element); }
    bool removeCurrent(CmIterator& iterator) override { return self().remove(currentLink(iterator)); }
    bool removeAt(int32_t index) override { return self().remove(elementAt(index)); }

    CmObject* at(int32_t index) const override { return elementAt(index); }
    CmObject* find(const CmObject*) const override { return nullptr; }
    bool contains(const CmObject*) const override { return false; }
    int32_t countEqual(const CmObject*) const override { return 0; }
    Link* findEqual(const CmObject* element) const { return cmlistwalk::firstEqual(head_, element); }
    bool containsEqual(const CmObject* element) const { return findEqual(element) != nullptr; }
    int32_t countEquals(const CmObject* element) const { return cmlistwalk::countEqual(head_, element); }
    int32_t findIndex(const CmObject* element) const { return cmlistwalk::indexOfEqual(head_, element); }
    int32_t indexOfCurrent(CmIterator& iterator) const { return cmlistwalk::indexOfObject(head_, iterator.current()); }

protected:
    CmLinkListBase() = default;
    // A copy starts empty; the list fills itself through copyFrom.
    CmLinkListBase(const CmLinkListBase& other) : CmContainer(other) {}
    CmLinkListBase& operator=(const CmLinkListBase&) { return *this; }
    ~CmLinkListBase() override = default;

    Link* getHead() const { return head_; }
    Link* getTail() const { return tail_; }
    Link* elementAt(int32_t index) const { return cmlistwalk::nodeAt(head_, size_, index); }
    static Link* currentLink(CmIterator& iterator) { return dynamic_cast<Link*>(iterator.current()); }

    Link* head_ = nullptr;
    Link* tail_ = nullptr;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};
