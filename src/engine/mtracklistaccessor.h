// MTrackListAccessor: the accessor of a track list: holds the root's lock for its life, iterates
// the tracks in list order with an optional filter, and inserts and removes with the list's
// bookkeeping.
#pragma once

#include "engine/commands/mlockedaccessor.h"

class MTrackList;

// Made by MTrackList::createAccessor; locks as every node's accessor does (MLockedAccessor).
class MTrackListAccessor : public MLockedAccessor {
    OX_CLASS(MTrackListAccessor, MLockedAccessor)
public:
    explicit MTrackListAccessor(MTrackList* list = nullptr, int32_t mode = kRead);
    // Same list, mode, filter and position, with its own lock.
    MTrackListAccessor(const MTrackListAccessor& other);

    bool isAtEnd() override;
    MEvent* getNext() override;
    MEvent* getPrevious() override;
    MEvent* getCurrent() override;
    void setCurrent(MEvent* event) override;
    void toFirst() override;
    void toLast() override;
    bool removeCurrent() override;
    bool remove(MEvent* event) override;
    bool insert(MEvent* event) override;
    bool contains(MEvent* event) override;
    int32_t indexOf(MEvent* event) override;
    MEvent* getAt(int32_t index) override;
    int32_t count() override;

    // Next to an anchor that stands in the list; false when it does not.
    virtual bool insertBefore(MEvent* anchor, MEvent* event);
    virtual bool insertAfter(MEvent* anchor, MEvent* event);

    MTrackList* getList() const { return list_; }

private:
    // Parent node, root, changed range and change flag of a newly linked track.
    void adopt(MEvent* event);

    MTrackList* list_;          // not counted
    MEvent* current_ = nullptr; // null: past the end
};
