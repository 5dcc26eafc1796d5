// PEventQueue and PEventQueueLocked: time-ordered insertion, the busy bracket and the ramp read-out.
#include "devices/peventqueue.h"

#include <algorithm>
#include <ostream>

#include "devices/pparamevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PEventQueue, 0)
OX_REGISTER_CLASS(PEventQueueLocked, 0)

PEventQueue::PEventQueue() { ownership = CmOwnership::kShared; }

PEventQueue::PEventQueue(const CmContainer& other) : CmIDLinkedList(other) { ownership = CmOwnership::kShared; }

PEventQueue::PEventQueue(const PEventQueue& other) : CmIDLinkedList(other) { ownership = CmOwnership::kShared; }

PEventQueue& PEventQueue::operator=(const PEventQueue& other)
{
    CmIDLinkedList::operator=(other);
    ownership = CmOwnership::kShared;
    return *this;
}

bool PEventQueue::insert(PEvent* event)
{
    if (!event || event->isLinked())
        return false;
    const double time = event->getTime();
    CmIDLink* head = getHead();
    CmIDLink* tail = getTail();
    if (!tail || static_cast<PEvent*>(tail)->getTime() <= time)
        return append(event); // the common case: not earlier than anything queued
    // From the tail, where new events almost always belong; an event that belongs in the earlier
    // half in time is placed from the head, which finds the same place in fewer steps.
    if (head && time < 0.5 * (static_cast<PEvent*>(head)->getTime() + static_cast<PEvent*>(tail)->getTime())) {
        for (CmIDLink* link = head; link; link = link->getNext())
            if (static_cast<PEvent*>(link)->getTime() > time)
                return insertBefore(link, event);
        return append(event);
    }
    for (CmIDLink* link = tail; link; link = link->getPrevious())
        if (static_cast<PEvent*>(link)->getTime() <= time)
            return insertAfter(link, event);
    return prepend(event);
}

bool PEventQueue::remove(PEvent* event)
{
    if (!event || !event->isLinked())
        return false;
    // Linked, but perhaps in another list: this queue's head must lie at the front of its chain.
    CmIDLink* front = event;
    while (front->getPrevious())
        front = front->getPrevious();
    return front == getHead() && CmIDLinkedList::remove(event);
}

bool PEventQueue::add(CmObject*) { return false; }
bool PEventQueue::remove(const CmObject*) { return false; }
CmObject* PEventQueue::find(const CmObject*) const { return nullptr; }
bool PEventQueue::contains(const CmObject*) const { return false; }
int32_t PEventQueue::countEqual(const CmObject*) const { return 0; }

void PEventQueue::dump(std::ostream& out) const
{
    out << getClassName() << " \n";
    for (CmIDLink* link = getHead(); link; link = link->getNext())
        link->dump(out);
}

// ---- PEventQueueLocked ----

PEventQueueLocked::PEventQueueLocked(const PEventQueueLocked& other)
    : PEventQueue(other), busy_(other.busy_.load()), pendingClear_(other.pendingClear_.load()),
      pendingTagRemoval_(other.pendingTagRemoval_.load()), pendingTag_(other.pendingTag_.load())
{
}

void PEventQueueLocked::clearNow()
{
    PEventQueue::removeAll();
    pendingClear_.store(false, std::memory_order_release);
}

void PEventQueueLocked::removeTagNow(int32_t tag)
{
    for (CmIDLink* link = getHead(); link;) {
        CmIDLink* next = link->getNext();
        auto* event = fCast<PParamEvent>(link);
        if (event && event->tag == tag)
            (void)PEventQueue::remove(event);
        link = next;
    }
    pendingTagRemoval_.store(false, std::memory_order_release);
}

void PEventQueueLocked::applyPending()
{
    if (pendingClear_.load(std::memory_order_acquire))
        clearNow();
    if (pendingTagRemoval_.load(std::memory_order_acquire))
        removeTagNow(pendingTag_.load(std::memory_order_acquire));
}

void PEventQueueLocked::removeAll()
{
    if (enter())
        clearNow();
    else
        pendingClear_.store(true, std::memory_order_release);
    leave();
}

void PEventQueueLocked::removeTag(int32_t tag)
{
    if (enter()) {
        removeTagNow(tag);
    } else {
        pendingTag_.store(tag, std::memory_order_release);
        pendingTagRemoval_.store(true, std::memory_order_release);
    }
    leave();
}

bool PEventQueueLocked::insertLocked(PParamEvent* event)
{
    bool inserted = false;
    if (enter()) {
        applyPending();
        inserted = insert(event);
    }
    leave();
    return inserted;
}

bool PEventQueueLocked::readRamp(double& from, double& to, float& startValue, float& endValue, int32_t& tag)
{
    bool read = false;
    if (enter()) {
        applyPending();
        while (PEvent* head = first()) {
            if (head->getTime() >= to)
                break;
            auto* ramp = fCast<PParamEvent>(head);
            if (!ramp || head->getEnd() <= from) {
                (void)PEventQueue::remove(head); // over before the window: nothing of it sounds
                continue;
            }
            tag = ramp->tag;
            const double s = ramp->getTime();
            const double e = ramp->getEnd();
            if (e <= s) {
                startValue = endValue = ramp->startValue;
                (void)PEventQueue::remove(ramp);
            } else {
                const double a = std::max(s, from);
                const double b = std::min(e, to);
                startValue = ramp->valueAt(a);
                endValue = ramp->valueAt(b);
                from = a;
                to = b;
                // What is left of the ramp starts at the window's end.
                ramp->startValue = endValue;
                ramp->setTime(b);
                ramp->setLength(e - b);
            }
            read = true;
            break;
        }
    }
    leave();
    return read;
}
