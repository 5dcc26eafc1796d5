// Walks shared by every linked list of this folder. A position in a chain is either a node that
// holds an element (CmLinkedList, CmDLinkedList: `next` and `element`) or an element that carries
// its own forward link (CmILinkedList, CmIDLinkedList: getNext()). The searches ask each element:
// element->isEqual(argument).
#pragma once

#include <cstdint>
#include <type_traits>

#include "frame/base/cmobject.h"

namespace cmlistwalk {

template <class Position>
constexpr bool kIsIntrusive = std::is_base_of_v<CmObject, Position>;

template <class Position>
Position* following(const Position* position)
{
    if constexpr (kIsIntrusive<Position>)
        return position->getNext();
    else
        return position->next;
}

template <class Position>
CmObject* elementOf(Position* position)
{
    if constexpr (kIsIntrusive<Position>)
        return position;
    else
        return position->element;
}

template <class Position>
Position* nodeAt(Position* head, int32_t count, int32_t index)
{
    if (index < 0 || index >= count)
        return nullptr;
    Position* node = head;
    for (int32_t i = 0; i < index && node; ++i)
        node = following(node);
    return node;
}

// The position before another, walking from the head: null for the head and for a stranger.
template <class Position>
Position* predecessorOf(Position* head, const Position* node)
{
    if (node == head)
        return nullptr;
    Position* previous = head;
    while (previous && following(previous) != node)
        previous = following(previous);
    return previous;
}

template <class Position>
Position* firstEqual(Position* head, const CmObject* element)
{
    if (!element)
        return nullptr;
    for (Position* node = head; node; node = following(node))
        if (elementOf(node)->isEqual(element))
            return node;
    return nullptr;
}

template <class Position>
Position* holding(Position* head, const CmObject* element)
{
    if (!element)
        return nullptr;
    for (Position* node = head; node; node = following(node))
        if (elementOf(node) == element)
            return node;
    return nullptr;
}

template <class Position>
int32_t countEqual(Position* head, const CmObject* element)
{
    if (!element)
        return 0;
    int32_t count = 0;
    for (Position* node = head; node; node = following(node))
        if (elementOf(node)->isEqual(element))
            ++count;
    return count;
}

template <class Position>
int32_t indexOfEqual(Position* head, const CmObject* element)
{
    if (!element)
        return -1;
    int32_t index = 0;
    for (Position* node = head; node; node = following(node), ++index)
        if (elementOf(node)->isEqual(element))
            return index;
    return -1;
}

template <class Position>
int32_t indexOfObject(Position* head, const CmObject* element)
{
    if (!element)
        return -1;
    int32_t index = 0;
    for (Position* node = head; node; node = following(node), ++index)
        if (elementOf(node) == element)
            return index;
    return -1;
}

} // namespace cmlistwalk
