// CmNodeListBase: what the two node lists share (CmLinkedList, singly linked, and CmDLinkedList,
// doubly linked): the chain of nodes from head to tail, each holding one element, and every
// operation that only walks it from the head.
#pragma once

#include <cstdint>

#include "collect/cmcontainer.h"
#include "collect/cmlistwalk.h"

// The common part of a node list. Derived links and unlinks nodes and supplies append and
// removeObject; a Node has `next` and `element` (never null). The searches ask each element:
// element->isEqual(argument).
template <class Derived, class Node>
class CmNodeListBase : public CmContainer {
public:
    bool add(CmObject* element) override { return self().append(element); }
    bool remove(const CmObject* element) override { return self().removeObject(element); }
    bool removeCurrent(CmIterator& iterator) override { return self().removeObject(iterator.current()); }
    bool replaceAt(int32_t index, CmObject* element)
    {
        Node* node = cmlistwalk::nodeAt(head_, size_, index);
        if (!node || !element)
            return false;
        CmObject* old = node->element;
        // Retained before the release: putting an element in its own place must not destroy it.
        retainElement(element);
        node->element = element;
        releaseElement(old);
        return true;
    }
    void removeAll() override
    {
        // Emptied first, so that a release that reaches back into the list finds it empty.
        Node* node = head_;
        head_ = tail_ = nullptr;
        size_ = 0;
        while (node) {
            Node* next = node->next;
            CmObject* element = node->element;
            delete node;
            releaseElement(element);
            node = next;
        }
    }

    CmObject* at(int32_t index) const override
    {
        Node* node = cmlistwalk::nodeAt(head_, size_, index);
        return node ? node->element : nullptr;
    }
    CmObject* find(const CmObject* element) const override
    {
        Node* node = cmlistwalk::firstEqual(head_, element);
        return node ? node->element : nullptr;
    }
    bool contains(const CmObject* element) const override { return cmlistwalk::firstEqual(head_, element) != nullptr; }
    int32_t countEqual(const CmObject* element) const override { return cmlistwalk::countEqual(head_, element); }
    int32_t findIndex(const CmObject* element) const { return cmlistwalk::indexOfEqual(head_, element); }
    int32_t indexOfCurrent(CmIterator& iterator) const { return cmlistwalk::indexOfObject(head_, iterator.current()); }

protected:
    CmNodeListBase() = default;
    // A copy starts empty; the list fills itself.
    CmNodeListBase(const CmNodeListBase& other) : CmContainer(other) {}
    CmNodeListBase& operator=(const CmNodeListBase&) { return *this; }
    ~CmNodeListBase() override = default;

    Node* head_ = nullptr;
    Node* tail_ = nullptr;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};
