// The doubly linked list and its iterator.
#include "collect/cmdlinkedlist.h"

#include <new>

#include "collect/cmlistwalk.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmDLinkedList, 0)

CmDLinkedList::CmDLinkedList(const CmContainer& other) { copyFrom(other); }

CmDLinkedList::CmDLinkedList(const CmDLinkedList& other) : CmNodeListBase(other) { copyFrom(other); }

CmDLinkedList& CmDLinkedList::operator=(const CmDLinkedList& other)
{
    if (&other != this) {
        removeAll();
        copyFrom(other);
    }
    return *this;
}

CmDLinkedList::~CmDLinkedList() { removeAll(); }

// --- node handling ---

bool CmDLinkedList::linkBefore(CmDListNode* next, CmObject* element)
{
    if (!element)
        return false;
    CmDListNode* previous = next ? next->previous : tail_;
    auto* node = new (std::nothrow) CmDListNode{next, element, previous};
    if (!node)
        return false;
    (previous ? previous->next : head_) = node;
    (next ? next->previous : tail_) = node;
    ++size_;
    retainElement(element);
    return true;
}

void CmDLinkedList::unlink(CmDListNode* node)
{
    (node->previous ? node->previous->next : head_) = node->next;
    (node->next ? node->next->previous : tail_) = node->previous;
    --size_;
    delete node;
}

CmDListNode* CmDLinkedList::nodeOf(CmIterator& iterator) const
{
    auto* own = dynamic_cast<CmDListIterator*>(&iterator);
    if (own && &own->list() == this)
        return own->position();
    return cmlistwalk::holding(head_, iterator.current());
}

// --- insertion ---

bool CmDLinkedList::append(CmObject* element) { return linkBefore(nullptr, element); }
bool CmDLinkedList::prepend(CmObject* element) { return linkBefore(head_, element); }

bool CmDLinkedList::insertAt(int32_t index, CmObject* element)
{
    CmDListNode* node = cmlistwalk::nodeAt(head_, size_, index);
    return node && linkBefore(node, element);
}

bool CmDLinkedList::insertAfter(const CmObject* reference, CmObject* element)
{
    CmDListNode* node = cmlistwalk::firstEqual(head_, reference);
    return node && linkBefore(node->next, element);
}

bool CmDLinkedList::insertBefore(const CmObject* reference, CmObject* element)
{
    CmDListNode* node = cmlistwalk::firstEqual(head_, reference);
    return node && linkBefore(node, element);
}

bool CmDLinkedList::insertAfter(CmIterator& iterator, CmObject* element)
{
    CmDListNode* node = nodeOf(iterator);
    return node && linkBefore(node->next, element);
}

bool CmDLinkedList::insertBefore(CmIterator& iterator, CmObject* element)
{
    CmDListNode* node = nodeOf(iterator);
    return node && linkBefore(node, element);
}

// --- removal ---

bool CmDLinkedList::removeAt(int32_t index)
{
    CmDListNode* node = cmlistwalk::nodeAt(head_, size_, index);
    if (!node)
        return false;
    CmObject* element = node->element;
    unlink(node);
    releaseElement(element);
    return true;
}

bool CmDLinkedList::removeObject(const CmObject* element)
{
    CmDListNode* node = cmlistwalk::holding(head_, element);
    if (!node)
        return false;
    CmObject* found = node->element;
    unlink(node);
    releaseElement(found);
    return true;
}

CmObject* CmDLinkedList::removeFirst()
{
    if (!head_)
        return nullptr;
    CmObject* element = head_->element;
    unlink(head_);
    return element;
}

CmObject* CmDLinkedList::removeLast()
{
    if (!tail_)
        return nullptr;
    CmObject* element = tail_->element;
    unlink(tail_);
    return element;
}

CmIterator* CmDLinkedList::createIterator() const { return new CmDListIterator(*this); }
