// MListNode: the data node whose events stand in a sorted event list, with a seek index of every
// 200th event for seeking in long lists and for finding where an event goes in them.
#pragma once

#include <mutex>
#include <vector>

#include "engine/mdatanode.h"
#include "engine/meventlist.h"

class MListAccessor;

// Reference-counted like every node; its events are reached through MListAccessor, under the
// root's lock. The list holds the events' references: inserting hands the caller's reference to
// the node, removing hands it back; destroying the node releases each event once.
// Readers on several threads (players, editors) may seek at once under the root's read lock; the
// first to find the index out of date rebuilds it under the node's own index lock.
class MListNode : public MDataNode {
    OX_CLASS(MListNode, MDataNode)
public:
    static constexpr int32_t kIndexStep = 200;

    explicit MListNode(const char* name = nullptr, bool keepIndex = true);
    // Clones of the source's events, each with this node as parent.
    MListNode(const MListNode& other);
    ~MListNode() override;

    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    int32_t handleMessage(FMessage& message) override;

    int32_t countEvents() const override;
    MEvent* getEventAt(int32_t index) const override;
    MAccessor* createAccessor(int32_t mode) override;
    bool removeEvent(MEvent* event) override;
    bool insertEvent(MEvent* event) override;
    int32_t nextEventId() override;
    uint64_t getOrderStamp() const override { return events_.getStamp(); }
    void eventRekeyed() override { events_.restamp(); }

    void rebuildIndex();
    // Where a seek for the time starts: the last index entry whose successor in the index starts
    // after the time, or null when the index does not help. Rebuilds an index that is out of date.
    MEvent* seekStart(double time);
    int32_t getTopPriority() const { return topPriority_; }
    // A stretch of the list from one index entry up to (not including) the next.
    struct Stretch {
        MEvent* first;
        MEvent* end;
    };
    // For a walk over the events that last until the time or later, where a long event may start far
    // before it: `from` is the index entry whose stretch holds the time (the walk goes on from there),
    // `earlier` the stretches before it that hold an event lasting until the time, in list order.
    // False when the node cannot tell (no index, or an event measures its length in another time
    // domain): the walk then starts at the first event. Rebuilds an index that is out of date.
    [[nodiscard]] bool findReachingStretches(double time, std::vector<Stretch>& earlier, MEvent*& from);
    // An event sized in place may now reach further: the index's stretch ends are built anew.
    void extendRangeToEvent(MEvent* event, bool mark) override;
    // For a thread that holds the root's write lock, or a node that no other thread reads.
    const std::vector<MEvent*>& getSeekIndex() const { return seekIndex_; }

protected:
    friend class MListAccessor;
    MEventList& getList() { return events_; }
    // Into the list after the last event whose start is not above the event's, so that equal
    // starts keep insertion order; long lists are entered through the seek index.
    bool insertByStart(MEvent* event);
    // Before an event leaves the list: the index must never name an event the list does not hold.
    void leaveIndex(MEvent* event);
    // Parent node, top priority and index state after the events were read or copied.
    void adoptEvents();
    void raisePriority(int32_t priority);

private:
    int32_t topPriority_ = 0;
    MEventList events_;
    // The last event whose start is not above the time; null when the time lies before the first.
    MEvent* insertionPoint(double start);
    // Both under indexLock_.
    void rebuildIndexLocked();
    MEvent* indexEntryAt(double time) const;
    size_t indexPositionAt(double time) const;
    bool reachingStretchesAt(double time, std::vector<Stretch>& earlier, MEvent*& from) const;

    std::vector<MEvent*> seekIndex_; // not counted: the list holds the events
    // Per index entry, the latest end (start plus length) of the events of its stretch; valid
    // while every event measures its length in the node's domain.
    std::vector<double> stretchEnds_;
    bool endsKnown_ = false;
    // Insertion may start from the index: its entries are kept in the list, in list order, with
    // gaps that edits have not yet stretched far beyond the index step. Seeking still rebuilds an
    // index that is out of date, so that it always seeks from exactly every 200th event.
    bool indexUsable_ = false;
    // Taken only to rebuild the index while readers share the root's lock; a seek on an index that
    // is up to date reads it without a lock, since only writers (exclusive) mark it out of date.
    std::mutex indexLock_;
};
