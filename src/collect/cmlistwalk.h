// Walks shared by the two node lists (CmLinkedList, CmDLinkedList): a node has `next` and
// `element`. The searches ask each element: element->isEqual(argument).
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

namespace cmlistwalk {

template <class Node>
Node* nodeAt(Node* head, int32_t count, int32_t index)
{
    if (index < 0 || index >= count)
        return nullptr;
    Node* node = head;
    for (int32_t i = 0; i < index && node; ++i)
        node = node->next;
    return node;
}

template <class Node>
Node* firstEqual(Node* head, const CmObject* element)
{
    if (!element)
        return nullptr;
    for (Node* node = head; node; node = node->next)
        if (node->element->isEqual(element))
            return node;
    return nullptr;
}

template <class Node>
Node* holding(Node* head, const CmObject* element)
{
    if (!element)
        return nullptr;
    for (Node* node = head; node; node = node->next)
        if (node->element == element)
            return node;
    return nullptr;
}

template <class Node>
int32_t countEqual(Node* head, const CmObject* element)
{
    if (!element)
        return 0;
    int32_t count = 0;
    for (Node* node = head; node; node = node->next)
        if (node->element->isEqual(element))
            ++count;
    return count;
}

template <class Node>
int32_t indexOfEqual(Node* head, const CmObject* element)
{
    if (!element)
        return -1;
    int32_t index = 0;
    for (Node* node = head; node; node = node->next, ++index)
        if (node->element->isEqual(element))
            return index;
    return -1;
}

template <class Node>
int32_t indexOfObject(Node* head, const CmObject* element)
{
    if (!element)
        return -1;
    int32_t index = 0;
    for (Node* node = head; node; node = node->next, ++index)
        if (node->element == element)
            return index;
    return -1;
}

} // namespace cmlistwalk
