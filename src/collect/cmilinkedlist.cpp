// The singly linked intrusive list, its link element and its iterator.
#include "collect/cmilinkedlist.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmILink, 0)
OX_REGISTER_CLASS(CmILinkedList, 0)

CmILinkedList::CmILinkedList(const CmContainer& other) { copyFrom(other); }

CmILinkedList::CmILinkedList(const CmILinkedList& other) : CmContainer(other) { copyFrom(other); }

CmILinkedList& CmILinkedList::operator=(const CmILinkedList& other)
{
    if (&other != this) {
        removeAll();
        copyFrom(other);
    }
    return *this;
}

CmILinkedList::~CmILinkedList() { removeAll(); }

void CmILinkedList::copyFrom(const CmContainer& other)
{
    // Adding the other's very elements would relink them out of the other list: always clones.
    ownership = CmOwnership::kOwns;
    addAll(other);
}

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

CmILink* CmILinkedList::elementAt(int32_t index) const
{
    if (index < 0 || index >= size_)
        return nullptr;
    CmILink* element = head_;
    for (int32_t i = 0; i < index && element; ++i)
        element = element->next_;
    return element;
}

CmILink* CmILinkedList::predecessorOf(const CmILink* element) const
{
    if (element == head_)
        return nullptr;
    CmILink* previous = head_;
    while (previous && previous->next_ != element)
        previous = previous->next_;
    return previous;
}

CmILink* CmILinkedList::firstEqual(const CmObject* element) const
{
    if (!element)
        return nullptr;
    for (CmILink* link = head_; link; link = link->next_)
        if (link->isEqual(element))
            return link;
    return nullptr;
}

bool CmILinkedList::holds(const CmILink* element) const
{
    if (!element)
        return false;
    for (CmILink* link = head_; link; link = link->next_)
        if (link == element)
            return true;
    return false;
}

static CmILink* cmILinkedListCurrentLink(CmIterator& iterator) { return dynamic_cast<CmILink*>(iterator.current()); }

// --- insertion ---

bool CmILinkedList::add(CmObject* element) { return append(dynamic_cast<CmILink*>(element)); }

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
    CmILink* found = firstEqual(reference);
    if (!found || !element)
        return false;
    linkAfter(found, element);
    return true;
}

bool CmILinkedList::insertBefore(const CmObject* reference, CmILink* element)
{
    CmILink* found = firstEqual(reference);
    if (!found || !element)
        return false;
    linkAfter(predecessorOf(found), element);
    return true;
}

bool CmILinkedList::insertAfter(CmIterator& iterator, CmILink* element)
{
    CmILink* found = cmILinkedListCurrentLink(iterator);
    if (!holds(found) || !element)
        return false;
    linkAfter(found, element);
    return true;
}

bool CmILinkedList::insertBefore(CmIterator& iterator, CmILink* element)
{
    CmILink* found = cmILinkedListCurrentLink(iterator);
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

bool CmILinkedList::remove(const CmObject* element)
{
    if (!contains(element))
        return false;
    return remove(dynamic_cast<CmILink*>(const_cast<CmObject*>(element)));
}

bool CmILinkedList::removeLink(CmILink* element) { return containsEqual(element) && remove(element); }

bool CmILinkedList::removeCurrent(CmIterator& iterator) { return remove(cmILinkedListCurrentLink(iterator)); }

bool CmILinkedList::removeAt(int32_t index) { return remove(elementAt(index)); }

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

// --- searches ---

CmObject* CmILinkedList::at(int32_t index) const { return elementAt(index); }

CmObject* CmILinkedList::find(const CmObject*) const { return nullptr; }
bool CmILinkedList::contains(const CmObject*) const { return false; }
int32_t CmILinkedList::countEqual(const CmObject*) const { return 0; }

CmILink* CmILinkedList::findEqual(const CmObject* element) const { return firstEqual(element); }
bool CmILinkedList::containsEqual(const CmObject* element) const { return firstEqual(element) != nullptr; }

int32_t CmILinkedList::countEquals(const CmObject* element) const
{
    if (!element)
        return 0;
    int32_t count = 0;
    for (CmILink* link = head_; link; link = link->next_)
        if (link->isEqual(element))
            ++count;
    return count;
}

int32_t CmILinkedList::findIndex(const CmObject* element) const
{
    if (!element)
        return -1;
    int32_t index = 0;
    for (CmILink* link = head_; link; link = link->next_, ++index)
        if (link->isEqual(element))
            return index;
    return -1;
}

int32_t CmILinkedList::indexOfCurrent(CmIterator& iterator) const
{
    const CmObject* element = iterator.current();
    if (!element)
        return -1;
    int32_t index = 0;
    for (CmILink* link = head_; link; link = link->next_, ++index)
        if (link == element)
            return index;
    return -1;
}

CmIterator* CmILinkedList::createIterator() const { return new CmIListIterator(*this); }

// --- CmIListIterator ---

CmObject* CmIListIterator::next()
{
    CmILink* element = element_;
    if (element)
        element_ = element->next_;
    return element;
}

CmObject* CmIListIterator::previous()
{
    CmILink* element = element_;
    if (element)
        element_ = list_.predecessorOf(element);
    return element;
}
