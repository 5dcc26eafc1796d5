// The singly linked intrusive list, its link element and its iterator.
#include "collect/cmilinkedlist.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmILink, 0)
OX_REGISTER_CLASS(CmILinkedList, 0)

CmILinkedList::CmILinkedList(const CmContainer& other) { copyFrom(other); }

CmILinkedList::CmILinkedList(const CmILinkedList& other) : CmLinkListBase(other) { copyFrom(other); }

CmILinkedList& CmILinkedList::operator=(const CmILinkedList& other)
{
    if (&other != this) {
        removeAll();
        copyFrom(other);
    }
    return *this;
}

CmILinkedList::~CmILinkedList() { removeAll(); }

// --- linking ---

void CmILinkedList::linkAfter(CmILink* previous, CmILink* element)
{
    if (previous) {
        element->next_ = previous->next_;
        previous->next_ = element;
    } else {
        element->next_ = head_;
        head_ = element;
    }
    if (tail_ == previous)
        tail_ = element;
    ++size_;
    retainElement(element);
}

void CmILinkedList::unlink(CmILink* previous, CmILink* element)
{
    (previous ? previous->next_ : head_) = element->next_;
    if (tail_ == element)
        tail_ = previous;
    element->next_ = nullptr;
    --size_;
}

bool CmILinkedList::holds(const CmILink* element) const { return cmlistwalk::holding(head_, element) != nullptr; }

// --- insertion ---

bool CmILinkedList::append(CmILink* element)
{
    if (!element)
        return false;
    linkAfter(tail_, element);
    return true;
}

bool CmILinkedList::prepend(CmILink* element)
{
    if (!element)
        return false;
    linkAfter(nullptr, element);
    return true;
}

bool CmILinkedList::insertAt(int32_t index, CmILink* element)
{
    CmILink* next = elementAt(index);
    if (!next || !element)
        return false;
    linkAfter(predecessorOf(next), element);
    return true;
}

bool CmILinkedList::replaceAt(int32_t index, CmILink* element)
{
    CmILink* old = elementAt(index);
    if (!old || !element)
        return false;
    if (old == element)
        return true; // already in its place
    CmILink* previous = predecessorOf(old);
    unlink(previous, old);
    linkAfter(previous, element);
    releaseElement(old);
    return true;
}

bool CmILinkedList::insertAfter(const CmObject* reference, CmILink* element)
{
    CmILink* found = findEqual(reference);
    if (!found || !element)
        return false;
    linkAfter(found, element);
    return true;
}

bool CmILinkedList::insertBefore(const CmObject* reference, CmILink* element)
{
    CmILink* found = findEqual(reference);
    if (!found || !element)
        return false;
    linkAfter(predecessorOf(found), element);
    return true;
}

bool CmILinkedList::insertAfter(CmIterator& iterator, CmILink* element)
{
    CmILink* found = currentLink(iterator);
    if (!holds(found) || !element)
        return false;
    linkAfter(found, element);
    return true;
}

bool CmILinkedList::insertBefore(CmIterator& iterator, CmILink* element)
{
    CmILink* found = currentLink(iterator);
    if (!holds(found) || !element)
        return false;
    linkAfter(predecessorOf(found), element);
    return true;
}

// --- removal ---

bool CmILinkedList::remove(CmILink* element)
{
    if (!holds(element))
        return false;
    unlink(predecessorOf(element), element);
    releaseElement(element);
    return true;
}

void CmILinkedList::removeAll()
{
    // Emptied first, so that a release that reaches back into the list finds it empty.
    CmILink* element = head_;
    head_ = tail_ = nullptr;
    size_ = 0;
    while (element) {
        CmILink* next = element->next_;
        element->next_ = nullptr;
        releaseElement(element);
        element = next;
    }
}

CmILink* CmILinkedList::removeFirst()
{
    CmILink* element = head_;
    if (element)
        unlink(nullptr, element);
    return element;
}

CmILink* CmILinkedList::removeLast()
{
    CmILink* element = tail_;
    if (element)
        unlink(predecessorOf(element), element);
    return element;
}

CmIterator* CmILinkedList::createIterator() const { return new CmIListIterator(*this); }
