// PSegmentFeeder: the layering of overlapping events into a sequence of segments, by a sweep over
// the events in start order.
#include "devices/psegmentfeeder.h"

#include <cstddef>

namespace {

constexpr size_t kRoom = 32; // events held at once that need no allocation

// Whether a later event outranks one that sounds: a tie in layer and order goes to the later.
template <class Held>
bool outranks(const Held& later, const Held& sounding)
{
    return later.rank >= sounding.rank;
}

// Whether a sounding event wins over one that stands before it in the sounding list, which is in
// arrival order: a tie in rank goes to the later start, then to the later arrival.
template <class Held>
bool winsOverEarlier(const Held& a, const Held& b)
{
    return a.rank > b.rank || (a.rank == b.rank && a.start >= b.start);
}

// Layer, then order, in one number that compares as the pair does.
int64_t rankOf(const PEvent* event)
{
    return int64_t(uint64_t(int64_t(event->layer)) << 32 | (uint32_t(event->order) ^ 0x80000000u));
}

} // namespace

PSegmentFeeder::PSegmentFeeder(PEventSource* source) : source_(source)
{
    waiting_.reserve(kRoom);
    sounding_.reserve(kRoom);
}

PSegmentFeeder::~PSegmentFeeder() { reset(); }

void PSegmentFeeder::reset()
{
    for (size_t i = waitingFirst_; i < waiting_.size(); ++i)
        drop(waiting_[i].event);
    for (const Held& held : sounding_)
        drop(held.event);
    waiting_.clear();
    waitingFirst_ = 0;
    sounding_.clear();
    if (lastFetched_ && lastFetchedDropped_)
        lastFetched_->release();
    lastFetched_ = nullptr;
    lastFetchedDropped_ = false;
    position_ = 0.0;
    positioned_ = false;
    interrupted_ = false;
}

void PSegmentFeeder::drop(PEvent* event)
{
    if (event == lastFetched_)
        lastFetchedDropped_ = true;
    else
        event->release();
}

bool PSegmentFeeder::fetch()
{
    if (!source_)
        return false;
    PEvent* event = source_->nextEvent(lastFetched_);
    if (!event)
        return false;
    if (lastFetched_ && lastFetchedDropped_)
        lastFetched_->release();
    lastFetched_ = event;
    lastFetchedDropped_ = false;
    const Held held{event, event->getTime(), event->getEnd(), rankOf(event)};
    // The started ones' room is taken back when the list is empty or full.
    if (waitingFirst_ == waiting_.size() || (waitingFirst_ > 0 && waiting_.size() == waiting_.capacity())) {
        waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(waitingFirst_));
        waitingFirst_ = 0;
    }
    // In start order even from a source that is not: behind the last that does not start later.
    size_t at = waiting_.size();
    while (at > waitingFirst_ && waiting_[at - 1].start > held.start)
        --at;
    if (at == waiting_.size())
        waiting_.push_back(held);
    else
        waiting_.insert(waiting_.begin() + std::ptrdiff_t(at), held);
    return true;
}

void PSegmentFeeder::startBy(double time)
{
    for (;;) {
        if (waitingFirst_ == waiting_.size() && !fetch())
            return;
        const Held& first = waiting_[waitingFirst_];
        if (first.start > time)
            return;
        sounding_.push_back(first);
        ++waitingFirst_;
    }
}

const PSegmentFeeder::Held* PSegmentFeeder::winnerAt(double time)
{
    size_t kept = 0, best = 0;
    for (size_t i = 0; i < sounding_.size(); ++i) {
        if (sounding_[i].end <= time) {
            drop(sounding_[i].event);
            continue;
        }
        if (kept != i)
            sounding_[kept] = sounding_[i];
        if (kept == 0 || winsOverEarlier(sounding_[kept], sounding_[best]))
            best = kept;
        ++kept;
    }
    sounding_.resize(kept);
    return kept > 0 ? &sounding_[best] : nullptr;
}

const PSegmentFeeder::Held* PSegmentFeeder::bestSince(size_t first, double time) const
{
    const Held* best = nullptr;
    for (size_t i = first; i < sounding_.size(); ++i)
        if (sounding_[i].end > time && (!best || winsOverEarlier(sounding_[i], *best)))
            best = &sounding_[i];
    return best;
}

double PSegmentFeeder::stopOf(const Held& winner)
{
    for (size_t i = waitingFirst_;; ++i) {
        if (i == waiting_.size()) {
            const size_t searched = waiting_.size() - waitingFirst_;
            if (!fetch())
                return winner.end;
            // A fetch may have moved the list; what lies behind the newcomer was searched already.
            i = waitingFirst_ + searched;
            while (i > waitingFirst_ && waiting_[i].event != lastFetched_)
                --i;
        }
        const Held& later = waiting_[i];
        if (later.start >= winner.end)
            return winner.end;
        // One without length never sounds, so it interrupts nothing.
        if (outranks(later, winner) && later.end > later.start)
            return later.start;
    }
}

PEvent* PSegmentFeeder::nextSegment()
{
    for (;;) {
        if (sounding_.empty()) {
            // Nothing sounds: on to the next start, unless it lies behind the position.
            if (waitingFirst_ == waiting_.size() && !fetch())
                return nullptr;
            const double start = waiting_[waitingFirst_].start;
            if (!positioned_ || start > position_)
                position_ = start;
            positioned_ = true;
        }
        const size_t started = sounding_.size();
        startBy(position_);
        // Cut short by a later event: the winner is among those that start here, as the one cut
        // short won over all others; who has ended meanwhile is let go when a winner ends.
        const Held* top = interrupted_ ? bestSince(started, position_) : winnerAt(position_);
        if (!top)
            continue;
        const Held winner = *top; // stopOf may fetch, which does not touch the sounding ones
        const double from = position_;
        position_ = stopOf(winner);
        interrupted_ = position_ < winner.end;
        PEvent* segment = createSegment(winner.event);
        if (segment) {
            segment->setTime(from);
            segment->setLength(position_ - from);
            segment->setOffset(winner.event->getOffset() + (from - winner.start));
            segment->setAttachment(winner.event->getAttachment());
        }
        return segment;
    }
}
