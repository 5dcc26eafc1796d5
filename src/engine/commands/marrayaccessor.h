// MArrayAccessor: the accessor of an array node: an index into the node's sorted array, binary
// search by time, and the node's bookkeeping on insertion and removal.
#pragma once

#include "engine/commands/maccessor.h"

class MArrayNode;

// Made by MArrayNode::createAccessor for one access on one thread, released by the caller. Mode 0
// holds the root's read lock, mode 1 its write lock (and announces the node's change after
// releasing it), modes 2 and 3 take no lock.
class MArrayAccessor : public MAccessor {
    OX_CLASS(MArrayAccessor, MAccessor)
public:
    explicit MArrayAccessor(MArrayNode* node = nullptr, int32_t mode = kRead);
    // Holds its own lock of the same mode.
    MArrayAccessor(const MArrayAccessor& other);
    MArrayAccessor& operator=(const MArrayAccessor&) = delete;
    ~MArrayAccessor() override;

    bool isAtEnd() override;
    MEvent* getNext() override;
    MEvent* getPrevious() override;
    MEvent* getCurrent() override;
    void setCurrent(MEvent* event) override;
    void toFirst() override;
    void toLast() override;
    // On the first of the last run of events starting at or before the time; at the end when the
    // time lies before the first event.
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
    void lock();
    void unlock();
    int32_t eventCount() const;
    MEvent* eventAt(int32_t index) const;
    bool removeAtIndex(int32_t index);

    MArrayNode* node_; // not counted
    int32_t index_ = 0;
    bool locked_ = false;
};
