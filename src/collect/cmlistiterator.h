// CmListIteratorOf: the iterator of every linked list of this folder.
#pragma once

#include "collect/cmcontainer.h"
#include "collect/cmlistwalk.h"

// The position is a node of the list (of an intrusive list, the element itself). next follows
// the forward link; previous asks the list for the position before (its back link, or a walk
// from the head). Owned by whoever asked for it; the list must outlive it.
template <class List, class Position>
class CmListIteratorOf : public CmIterator {
public:
    explicit CmListIteratorOf(const List& list) : list_(list), position_(list.head_) {}

    bool isDone() const override { return position_ == nullptr; }
    CmObject* next() override { return stepTo(position_ ? cmlistwalk::following(position_) : nullptr); }
    CmObject* previous() override { return stepTo(position_ ? list_.predecessorOf(position_) : nullptr); }
    CmObject* current() const override { return position_ ? cmlistwalk::elementOf(position_) : nullptr; }
    void first() override { position_ = list_.head_; }
    void last() override { position_ = list_.tail_; }

    const List& list() const { return list_; }
    Position* position() const { return position_; }

private:
    // Answers the element it stood on.
    CmObject* stepTo(Position* position)
    {
        CmObject* element = current();
        position_ = position;
        return element;
    }

    const List& list_;
    Position* position_;
};
