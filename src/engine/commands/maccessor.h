// MAccessor: the only path by which the events of a data node are read and changed; the interface
// with its default answers and the time search shared by every accessor.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class CmObjectPredicate;
class MEvent;

// Reference-counted; made by a node for one short access and released by the caller on the same
// thread. A read accessor holds the root's read lock, a write accessor its write lock, for its
// whole life.
class MAccessor : public FShared {
    OX_CLASS(MAccessor, FShared)
public:
    enum Mode : int32_t { kRead = 0, kWrite = 1, kWriteUnlocked = 2, kReadUnlocked = 3 };

    explicit MAccessor(int32_t mode = kRead) : mode_(mode) {}

    virtual bool isAtEnd();
    virtual MEvent* getNext();
    virtual MEvent* getPrevious();
    virtual MEvent* getCurrent();
    virtual void setCurrent(MEvent* event);
    virtual void toFirst();
    virtual void toLast();
    // Positions on the last event starting at or before the time (the first event when all start
    // after it).
    virtual void seekTime(double time);
    // The event nearest to the time (the earlier one on a tie); null when there is none.
    virtual MEvent* findFirstAt(double time);
    virtual bool removeCurrent();
    virtual bool remove(MEvent* event);
    virtual bool insert(MEvent* event);
    virtual bool contains(MEvent* event);
    virtual int32_t indexOf(MEvent* event);
    virtual MEvent* getAt(int32_t index);
    virtual int32_t count();
    virtual bool removeAll();
    // Not owned; the caller keeps it alive while the accessor uses it.
    virtual void setFilter(CmObjectPredicate* filter);
    virtual CmObjectPredicate* getFilter() const;

    int32_t getMode() const { return mode_; }

protected:
    bool accepts(MEvent* event) const;

    int32_t mode_;
    CmObjectPredicate* filter_ = nullptr;
};
