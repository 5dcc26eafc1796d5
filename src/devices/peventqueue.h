// PEventQueue: events linked in time order (equal times in arrival order), and PEventQueueLocked,
// a queue of parameter ramps that two threads share without ever waiting for each other.
#pragma once

#include <atomic>
#include <cstdint>

#include "devices/pevent.h"

// Holds one reference to each linked event (shared mode). No lock of its own: its owner serialises
// access. Events enter only through insert; an event is compared by identity only.
class PEventQueue : public CmIDLinkedList {
    OX_CLASS(PEventQueue, CmIDLinkedList)
public:
    PEventQueue();
    // The other's elements in its order. An event stands in one list at a time, so a copy links
    // copies of the events, never the events themselves.
    explicit PEventQueue(const CmContainer& other);
    PEventQueue(const PEventQueue& other);
    PEventQueue& operator=(const PEventQueue& other);

    // After every queued event whose time is not later. Takes a reference of its own; false for
    // null or a linked event.
    bool insert(PEvent* event);
    // The head, unlinked, with the queue's reference; null when empty.
    PEvent* removeFirst() { return static_cast<PEvent*>(CmIDLinkedList::removeFirst()); }
    // Unlinks and releases an event of this queue; false when it is not linked here.
    bool remove(PEvent* event);
    PEvent* first() const { return static_cast<PEvent*>(getHead()); }

    bool add(CmObject* element) override;
    bool remove(const CmObject* element) override;
    CmObject* find(const CmObject* element) const override;
    bool contains(const CmObject* element) const override;
    int32_t countEqual(const CmObject* element) const override;
    // The class name, then every event from the head.
    void dump(std::ostream& out) const override;
};

// A PParamEvent of the automation: a tag and a value ramp from startValue to endValue.
class PParamEvent;

// Whoever enters while another party is inside finds it busy: an insertion or a read-out is then
// refused, a clear or a tag removal is left pending for the next party that enters. Nothing waits.
class PEventQueueLocked : public PEventQueue {
    OX_CLASS(PEventQueueLocked, PEventQueue)
public:
    PEventQueueLocked() = default;
    // Copies the events, the busy count and the pending requests.
    PEventQueueLocked(const PEventQueueLocked& other);

    void removeAll() override;
    // Removes (releases) every event of the tag.
    void removeTag(int32_t tag);
    // False when busy (the caller keeps its reference) or the event is no parameter event.
    bool insertLocked(PParamEvent* event);
    // The values of the first ramp over the window [from, to): see the definition.
    bool readRamp(double& from, double& to, float& startValue, float& endValue, int32_t& tag);

    bool isClearPending() const { return pendingClear_.load(std::memory_order_acquire); }
    bool isTagRemovalPending() const { return pendingTagRemoval_.load(std::memory_order_acquire); }

private:
    // Enters the busy bracket; false when another party is inside (the bracket is still entered:
    // leave always).
    bool enter() { return busy_.fetch_add(1, std::memory_order_acq_rel) == 0; }
    void leave() { busy_.fetch_sub(1, std::memory_order_acq_rel); }
    void applyPending();
    void clearNow();
    void removeTagNow(int32_t tag);

    std::atomic<int32_t> busy_{0};
    std::atomic<bool> pendingClear_{false};
    std::atomic<bool> pendingTagRemoval_{false};
    std::atomic<int32_t> pendingTag_{0};
};
