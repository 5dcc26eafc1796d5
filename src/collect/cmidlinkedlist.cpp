// The doubly linked intrusive list, its link element and its iterator.
#include "collect/cmidlinkedlist.h"

#include <utility>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmIDLink, 0)
OX_REGISTER_CLASS(CmIDLinkedList, 0)

namespace {
// One sequence for every list, so that a stamp names one state of one list.
uint64_t freshStamp()
{
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

CmIDLinkedList::CmIDLinkedList() : stamp_(freshStamp()) {}

CmIDLinkedList::CmIDLinkedList(const CmContainer& other) : stamp_(freshStamp()) { copyFrom(other); }

CmIDLinkedList::CmIDLinkedList(const CmIDLinkedList& other) : CmLinkListBase(other), stamp_(freshStamp())
{
    copyFrom(other);
}

CmIDLinkedList& CmIDLinkedList::operator=(const CmIDLinkedList& other)
{
    if (&other != this) {
        removeAll();
        copyFrom(other);
    }
    return *this;
}

CmIDLinkedList::~CmIDLinkedList() { removeAll(); }

void CmIDLinkedList::restamp() { stamp_.store(freshStamp(), std::memory_order_release); }

// --- linking ---

void CmIDLinkedList::linkBefore(CmIDLink* next, CmIDLink* element)
{
    CmIDLink* previous = next ? next->previous_ : tail_;
    element->previous_ = previous;
    element->next_ = next;
    element->linked_ = true;
    (previous ? previous->next_ : head_) = element;
    (next ? next->previous_ : tail_) = element;
    ++size_;
    restamp();
    retainElement(element);
}

void CmIDLinkedList::unlink(CmIDLink* element)
{
    (element->previous_ ? element->previous_->next_ : head_) = element->next_;
    (element->next_ ? element->next_->previous_ : tail_) = element->previous_;
    element->next_ = element->previous_ = nullptr;
    element->linked_ = false;
    --size_;
    restamp();
}

// --- insertion ---

bool CmIDLinkedList::append(CmIDLink* element)
{
    if (!element)
        return false;
    linkBefore(nullptr, element);
    return true;
}

bool CmIDLinkedList::prepend(CmIDLink* element)
{
    if (!element)
        return false;
    linkBefore(head_, element);
    return true;
}

bool CmIDLinkedList::insertAt(int32_t index, CmIDLink* element)
{
    if (!element || index < 0 || index > size_)
        return false;
    linkBefore(index == size_ ? nullptr : elementAt(index), element);
    return true;
}

bool CmIDLinkedList::addSorted(CmIDLink* element)
{
    if (!element)
        return false;
    if (!head_ || element->compare(tail_) >= 0)
        return append(element);
    if (element->compare(head_) <= 0)
        return prepend(element);
    CmIDLink* next = head_->next_;
    while (next && element->compare(next) >= 0)
        next = next->next_;
    linkBefore(next, element);
    return true;
}

bool CmIDLinkedList::replaceAt(int32_t index, CmIDLink* element)
{
    CmIDLink* old = elementAt(index);
    if (!old || !element)
        return false;
    if (old == element)
        return true; // already in its place; the count and the chain stay as they are
    CmIDLink* next = old->next_;
    unlink(old);
    linkBefore(next, element);
    releaseElement(old);
    return true;
}

bool CmIDLinkedList::insertAfter(CmIDLink* linked, CmIDLink* element)
{
    if (!linked || !element || !head_)
        return false;
    linkBefore(linked->next_, element);
    return true;
}

bool CmIDLinkedList::insertBefore(CmIDLink* linked, CmIDLink* element)
{
    if (!linked || !element || !head_)
        return false;
    linkBefore(linked, element);
    return true;
}

bool CmIDLinkedList::insertAfter(CmIterator& iterator, CmIDLink* element)
{
    return insertAfter(currentLink(iterator), element);
}

bool CmIDLinkedList::insertBefore(CmIterator& iterator, CmIDLink* element)
{
    return insertBefore(currentLink(iterator), element);
}

// --- removal ---

bool CmIDLinkedList::remove(CmIDLink* element)
{
    if (!element || !head_)
        return false;
    const bool linked = (element == head_ || element->previous_) && (element == tail_ || element->next_);
    if (!linked)
        return false;
    unlink(element);
    releaseElement(element);
    return true;
}

void CmIDLinkedList::removeAll()
{
    // Emptied first, so that a release that reaches back into the list finds it empty; the
    // links are cleared so that no element still looks linked.
    CmIDLink* element = head_;
    head_ = tail_ = nullptr;
    size_ = 0;
    restamp();
    while (element) {
        CmIDLink* next = element->next_;
        element->next_ = element->previous_ = nullptr;
        element->linked_ = false;
        releaseElement(element);
        element = next;
    }
}

CmIDLink* CmIDLinkedList::removeFirst()
{
    CmIDLink* element = head_;
    if (element)
        unlink(element);
    return element;
}

CmIDLink* CmIDLinkedList::removeLast()
{
    CmIDLink* element = tail_;
    if (element)
        unlink(element);
    return element;
}

// --- whole-list exchanges ---

bool CmIDLinkedList::takeOver(CmIDLinkedList& other)
{
    if (&other == this)
        return false;
    removeAll();
    ownership = other.ownership;
    head_ = std::exchange(other.head_, nullptr);
    tail_ = std::exchange(other.tail_, nullptr);
    size_ = std::exchange(other.size_, 0);
    other.restamp();
    restamp();
    return true;
}

bool CmIDLinkedList::swap(CmIDLinkedList& other)
{
    if (&other == this)
        return false;
    std::swap(head_, other.head_);
    std::swap(tail_, other.tail_);
    std::swap(size_, other.size_);
    std::swap(ownership, other.ownership);
    other.restamp();
    restamp();
    return true;
}

CmIterator* CmIDLinkedList::createIterator() const { return new CmIDListIterator(*this); }
