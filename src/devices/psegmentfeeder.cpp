// PSegmentFeeder: the layering of overlapping events into a sequence of segments.
#include "devices/psegmentfeeder.h"

namespace {

enum Overlap : int32_t {
    kOverlaps = 1,
    kQueuedWins = 2, // the queued event does not rank below the current one
    kQueuedEndsFirst = 4,
};

// How a queued event q stands to the current event p, which ends at pEnd.
int32_t compareOverlap(const PEvent* p, double pEnd, const PEvent* q)
{
    if (q->getTime() >= pEnd)
        return 0;
    int32_t result = kOverlaps;
    if (pEnd > q->getEnd())
        result |= kQueuedEndsFirst;
    const bool ranksBelow = q->layer < p->layer || (q->layer == p->layer && q->order < p->order);
    if (!ranksBelow)
        result |= kQueuedWins;
    return result;
}

} // namespace

PSegmentFeeder::PSegmentFeeder(PEventSource* source) : source_(source) {}

PSegmentFeeder::~PSegmentFeeder() { reset(); }

void PSegmentFeeder::reset()
{
    queue_.removeAll();
    if (lastFetched_)
        lastFetched_->release();
    lastFetched_ = nullptr;
    position_ = -1.0;
}

void PSegmentFeeder::fill(int32_t n)
{
    while (source_ && queue_.getCount() < n) {
        PEvent* next = source_->nextEvent(lastFetched_);
        if (!next)
            return;
        if (lastFetched_)
            lastFetched_->release();
        lastFetched_ = next;
        (void)queue_.insert(next);
    }
}

PEvent* PSegmentFeeder::popNext()
{
    while (PEvent* r = queue_.removeFirst()) {
        if (r == lastFetched_ && source_) {
            // The event after the last fetched one is always queued.
            if (PEvent* next = source_->nextEvent(lastFetched_)) {
                lastFetched_->release();
                lastFetched_ = next;
                (void)queue_.insert(next);
            }
        }
        double trim = 0.0;
        if (position_ >= 0.0 && r->getTime() < position_)
            trim = position_ - r->getTime();
        if (r->getLength() <= trim) {
            r->release(); // hidden completely by what sounded before
            continue;
        }
        if (trim > 0.0)
            r->moveStart(trim);
        return r;
    }
    return nullptr;
}

void PSegmentFeeder::queueTail(PEvent* p, double end)
{
    auto* tail = static_cast<PEvent*>(p->clone());
    tail->order = p->order - 1;
    tail->moveStart(end - tail->getTime());
    (void)queue_.insert(tail);
    tail->release();
}

PEvent* PSegmentFeeder::emit(PEvent* p, double end)
{
    position_ = end;
    PEvent* segment = createSegment(p);
    if (segment) {
        segment->setTime(p->getTime());
        segment->setOffset(p->getOffset());
        segment->setAttachment(p->getAttachment());
        segment->setEnd(end);
    }
    p->release();
    return segment;
}

PEvent* PSegmentFeeder::nextSegment()
{
    for (;;) {
        fill(2);
        PEvent* p = popNext();
        if (!p)
            return nullptr;
        const double pEnd = p->getEnd();
        PEvent* h = queue_.first();
        const int32_t overlap = h ? compareOverlap(p, pEnd, h) : 0;
        if (overlap == 0)
            return emit(p, pEnd);
        if (overlap & kQueuedWins) {
            if (overlap & kQueuedEndsFirst)
                queueTail(p, h->getEnd());
            if (p->getTime() < h->getTime())
                return emit(p, h->getTime());
            p->release();
            continue;
        }
        // p wins over h; an h that p covers whole is dropped now, the others later by popNext.
        // The queue is then searched on, link by link, for the first event that wins over p while
        // p sounds.
        PEvent* q = h;
        if (overlap & kQueuedEndsFirst) {
            queue_.removeFirst()->release();
            q = nullptr;
        }
        for (;;) {
            PEvent* candidate = static_cast<PEvent*>(q ? q->getNext() : queue_.first());
            if (candidate) {
                q = candidate;
            } else {
                // Searched to the end: one more from the source. It may belong before events
                // already searched (a tail can start later); those all lose to p, so it is the
                // one to compare next, and the search goes on after q either way.
                const int32_t searched = queue_.getCount();
                fill(searched + 1);
                if (queue_.getCount() == searched)
                    return emit(p, pEnd);
                candidate = lastFetched_;
                if (!q || q->getNext() == candidate)
                    q = candidate;
            }
            const int32_t against = compareOverlap(p, pEnd, candidate);
            if (against == 0)
                return emit(p, pEnd);
            if (against & kQueuedWins) {
                if (against & kQueuedEndsFirst)
                    queueTail(p, candidate->getEnd());
                if (p->getTime() < candidate->getTime())
                    return emit(p, candidate->getTime());
                p->release();
                break;
            }
        }
    }
}
