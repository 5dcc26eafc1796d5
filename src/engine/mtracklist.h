// MTrackList: the data node whose events are track events, kept in the order of insertion (the
// order of the tracks on screen), with both stored forms.
#pragma once

#include "collect/cmidlinkedlist.h"
#include "engine/mdatanode.h"

class MTrackEvent;
class MTrackListAccessor;

// Reference-counted like every node; held by its owner (a group, a folder track, a track's
// automation). The list does not count references while the node lives: inserting hands over the
// caller's reference, removing hands it back; destroying the node releases what it still holds.
// Structure changes happen under the root's write lock; main thread.
class MTrackList : public MDataNode {
    OX_CLASS(MTrackList, MDataNode)
public:
    explicit MTrackList(const char* name = nullptr);
    // The node part only: a cloned track list has no tracks.
    MTrackList(const MTrackList& other);
    ~MTrackList() override;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    void dump(std::ostream& out) const override;

    int32_t countEvents() const override;
    // No lock; null out of range.
    MEvent* getEventAt(int32_t index) const override;
    MAccessor* createAccessor(int32_t mode) override;
    bool activateNode() override;
    bool deactivateNode() override;
    bool removeEvent(MEvent* event) override;
    bool insertEvent(MEvent* event) override;
    // A track coming into the active project, or leaving it, joins or leaves the studio's solo
    // handling, as the tracks do when the project is activated or deactivated.
    void takePartInSolo(MEvent* event, bool in);

    // Whether the event stands in this list.
    bool holds(const MEvent* event) const;

protected:
    // The intrusive list with its ends in reach.
    class Tracks : public CmIDLinkedList {
    public:
        using CmIDLinkedList::getHead;
        using CmIDLinkedList::getTail;
    };
    friend class MTrackListAccessor;
    Tracks& getList() { return tracks_; }

private:
    // A track event that a reader handed over with one reference; one already in a list is dropped.
    void appendRead(CmObject* object);

    Tracks tracks_; // mode 0 while the node lives
};
