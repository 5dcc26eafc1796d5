// The singly linked list, its iterator and the stack.
#include "collect/cmlinkedlist.h"

#include <new>

#include "collect/cmlistwalk.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmLinkedList, 0)
OX_REGISTER_CLASS(CmStack, 0)

CmLinkedList::CmLinkedList(const CmContainer& other) { copyFrom(other); }

CmLinkedList::CmLinkedList(const CmLinkedList& other) : CmNodeListBase(other) { copyFrom(other); }

CmLinkedList& CmLinkedList::operator=(const CmLinkedList& other)
{
    if (&other != this) {
        removeAll();
        copyFrom(other);
    }
    return *this;
}

CmLinkedList::~CmLinkedList() { removeAll(); }

// --- node handling ---

CmListNode* CmLinkedList::nodeAt(int32_t index) const { return cmlistwalk::nodeAt(head_, size_, index); }
CmListNode* CmLinkedList::nodeHolding(const CmObject* element) const { return cmlistwalk::holding(head_, element); }
CmListNode* CmLinkedList::firstEqualNode(const CmObject* element) const
{
    return cmlistwalk::firstEqual(head_, element);
}

bool CmLinkedList::linkAfter(CmListNode* previous, CmObject* element)
{
    if (!element)
        return false;
    auto* node = new (std::nothrow) CmListNode{nullptr, element};
    if (!node)
        return false;
    if (previous) {
        node->next = previous->next;
        previous->next = node;
        if (tail_ == previous)
            tail_ = node;
    } else {
        node->next = head_;
        head_ = node;
        if (!tail_)
            tail_ = node;
    }
    ++size_;
    retainElement(element);
    return true;
}

void CmLinkedList::unlink(CmListNode* previous, CmListNode* node)
{
    if (previous)
        previous->next = node->next;
    else
        head_ = node->next;
    if (tail_ == node)
        tail_ = previous;
    --size_;
    delete node;
}

// --- insertion ---

bool CmLinkedList::append(CmObject* element) { return linkAfter(tail_, element); }
bool CmLinkedList::prepend(CmObject* element) { return linkAfter(nullptr, element); }

bool CmLinkedList::insertAt(int32_t index, CmObject* element)
{
    if (index < 0 || index > size_)
        return false;
    // Goes before the node at the index, even when its element also stands earlier in the list.
    return linkAfter(index == 0 ? nullptr : nodeAt(index - 1), element);
}

bool CmLinkedList::addSorted(CmObject* element)
{
    if (!element)
        return false;
    if (!head_ || element->compare(tail_->element) >= 0)
        return append(element);
    if (element->compare(head_->element) <= 0)
        return prepend(element);
    CmListNode* previous = head_;
    for (CmListNode* node = head_->next; node; previous = node, node = node->next)
        if (element->compare(node->element) < 0)
            return linkAfter(previous, element);
    return append(element);
}

bool CmLinkedList::insertAfter(const CmObject* reference, CmObject* element)
{
    CmListNode* node = firstEqualNode(reference);
    return node && linkAfter(node, element);
}

bool CmLinkedList::insertBefore(const CmObject* reference, CmObject* element)
{
    CmListNode* node = firstEqualNode(reference);
    return node && linkAfter(predecessorOf(node), element);
}

bool CmLinkedList::insertAfter(CmIterator& iterator, CmObject* element)
{
    CmListNode* node = nodeHolding(iterator.current());
    return node && linkAfter(node, element);
}

bool CmLinkedList::insertBefore(CmIterator& iterator, CmObject* element)
{
    CmListNode* node = nodeHolding(iterator.current());
    return node && linkAfter(predecessorOf(node), element);
}

// --- removal ---

bool CmLinkedList::removeAt(int32_t index)
{
    CmListNode* node = nodeAt(index);
    if (!node)
        return false;
    // The node at the index itself, not the first node holding the same element.
    CmObject* element = node->element;
    unlink(index == 0 ? nullptr : nodeAt(index - 1), node);
    releaseElement(element);
    return true;
}

bool CmLinkedList::removeObject(const CmObject* element)
{
    if (!element)
        return false;
    CmListNode* previous = nullptr;
    for (CmListNode* node = head_; node; previous = node, node = node->next) {
        if (node->element == element) {
            CmObject* found = node->element;
            unlink(previous, node);
            releaseElement(found);
            return true;
        }
    }
    return false;
}

CmObject* CmLinkedList::removeFirst()
{
    if (!head_)
        return nullptr;
    CmObject* element = head_->element;
    unlink(nullptr, head_);
    return element;
}

CmObject* CmLinkedList::removeLast()
{
    if (!tail_)
        return nullptr;
    CmObject* element = tail_->element;
    unlink(predecessorOf(tail_), tail_);
    return element;
}

// --- searches ---

bool CmLinkedList::containsObject(const CmObject* element) const { return nodeHolding(element) != nullptr; }

bool CmLinkedList::appendAll(const CmContainer& other)
{
    if (&other == this) {
        // Only the nodes that were there before: appending while walking itself would not end.
        CmListNode* node = head_;
        for (int32_t i = size_; i > 0 && node; --i, node = node->next)
            append(node->element);
        return true;
    }
    CmAutoPtr<CmIterator> iterator(other.createIterator());
    while (!iterator->isDone())
        add(iterator->next());
    return true;
}

CmIterator* CmLinkedList::createIterator() const { return new CmListIterator(*this); }
