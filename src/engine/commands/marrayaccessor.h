// MArrayAccessor: the accessor of an array node: an index into the node's sorted array, binary
// search by time, and the node's bookkeeping on insertion and removal.
#pragma once

#include "engine/commands/mlockedaccessor.h"

class MArrayNode;

// Made by MArrayNode::createAccessor; locks as every node's accessor does (MLockedAccessor).
class MArrayAccessor : public MLockedAccessor {
    OX_CLASS(MArrayAccessor, MLockedAccessor)
public:
    explicit MArrayAccessor(MArrayNode* node = nullptr, int32_t mode = kRead);
    MArrayAccessor(const MArrayAccessor& other);

    bool isAtEnd() override;
    MEvent* getNext() override;
    MEvent* getPrevious() override;
    MEvent* getCurrent() override;
    void setCurrent(MEvent* event) override;
    void toFirst() override;
    void toLast() override;
    // On the first event starting exactly at the time; without one, on the last event starting
    // before it; at the end when the time lies before the first event.
    void seekTime(double time) override;
    bool removeCurrent() override;
    bool remove(MEvent* event) override;
    bool insert(MEvent* event) override;
    bool contains(MEvent* event) override;
    int32_t indexOf(MEvent* event) override;
    MEvent* getAt(int32_t index) override;
    int32_t count() override;
    bool removeAll() override;

    void setIndex(int32_t index) { index_ = index; }
    int32_t getIndex() const { return index_; }
    MArrayNode* getNode() const { return node_; }

private:
    int32_t eventCount() const;
    MEvent* eventAt(int32_t index) const;
    bool removeAtIndex(int32_t index);

    MArrayNode* node_; // not counted
    int32_t index_ = 0;
};
