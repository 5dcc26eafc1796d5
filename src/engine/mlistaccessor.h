// MListAccessor: the accessor of a list node: holds the root's lock for its life, iterates with an
// optional filter, and keeps the node's bookkeeping right on insertion and removal.
#pragma once

#include "engine/commands/mlockedaccessor.h"

class CmIDLink;
class MListNode;

// Made by MListNode::createAccessor; locks as every node's accessor does (MLockedAccessor).
class MListAccessor : public MLockedAccessor {
    OX_CLASS(MListAccessor, MLockedAccessor)
public:
    explicit MListAccessor(MListNode* node = nullptr, int32_t mode = kRead);
    MListAccessor(const MListAccessor& other);

    bool isAtEnd() override;
    MEvent* getNext() override;
    MEvent* getPrevious() override;
    MEvent* getCurrent() override;
    void setCurrent(MEvent* event) override;
    void toFirst() override;
    void toLast() override;
    void seekTime(double time) override;
    bool removeCurrent() override;
    bool remove(MEvent* event) override;
    bool insert(MEvent* event) override;
    bool contains(MEvent* event) override;
    int32_t indexOf(MEvent* event) override;
    MEvent* getAt(int32_t index) override;
    int32_t count() override;
    bool removeAll() override;

    MListNode* getNode() const { return node_; }

private:
    // The nearest accepted event at or after / at or before the link (null: the end).
    MEvent* acceptedFrom(CmIDLink* link) const;
    MEvent* acceptedBackFrom(CmIDLink* link) const;
    bool inList(MEvent* event) const;
    bool removeLinked(MEvent* event);
    // Whether the event already stands in a list (as far as the event can tell).
    bool isLinked(MEvent* event) const;

    MListNode* node_;
    MEvent* current_ = nullptr; // null: past the end
};
