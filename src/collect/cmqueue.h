// CmQueue, a first-in first-out queue of objects on the singly linked list.
#pragma once

#include "collect/cmlinkedlist.h"

// Elements enter at the tail and leave at the head. Reference-counted; no lock: its holder
// serialises access (the messenger guards its posted queue with its own lock).
class CmQueue : public CmLinkedList {
    OX_CLASS(CmQueue, CmLinkedList)
public:
    CmQueue() = default;
    CmQueue(const CmQueue& other) = default;
    CmQueue& operator=(const CmQueue& other) = default;

    // At the tail; retained in mode 2 as the list does.
    bool enqueue(CmObject* element) { return append(element); }
    // The head, taken out with the queue's reference; null when empty.
    CmObject* dequeue() { return removeFirst(); }
    // The head, left in place; null when empty.
    CmObject* front() const { return firstElement(); }
};
