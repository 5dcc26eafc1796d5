// The next event of the same kind: walked to while the list keeps changing; once walks under one
// state of a list have passed as many events as it holds, found for every event of the list in one
// pass from the tail, and kept until the list or a number in it changes.
#include <array>
#include <cstddef>

#include "engine/mdatanode.h"
#include "frame/base/fclass.h"
#include "midi/mmidievent.h"

namespace {

constexpr size_t kMostKinds = 16;
constexpr size_t kMostNumberedKinds = 4;
constexpr size_t kNumbers = 256;

// The latest event met of each kind: a class, with the number for the numbered classes. It keeps a
// fixed number of kinds (far more than the event classes there are), so that a pass allocates
// nothing on the players' threads.
class LatestOfKind {
public:
    // The place of the kind's latest event; null when no room is left for a new kind.
    MMidiEvent** slotFor(const FClass* kind, bool numbered, uint8_t number)
    {
        size_t index = 0;
        while (index < kindCount_ && kinds_[index].kind != kind)
            ++index;
        if (index == kindCount_) {
            if (kindCount_ == kMostKinds || (numbered && numberedCount_ == kMostNumberedKinds))
                return nullptr;
            kinds_[kindCount_++] = {kind, numbered ? numbers_[numberedCount_++].data() : nullptr};
        }
        const Kind& found = kinds_[index];
        return found.numbers ? &found.numbers[number] : &singles_[index];
    }

private:
    struct Kind {
        const FClass* kind;
        MMidiEvent** numbers; // per number, for a numbered class
    };
    std::array<Kind, kMostKinds> kinds_{};
    size_t kindCount_ = 0;
    std::array<MMidiEvent*, kMostKinds> singles_{};
    std::array<std::array<MMidiEvent*, kNumbers>, kMostNumberedKinds> numbers_{};
    size_t numberedCount_ = 0;
};

// How far walks under recent list stamps have gone, a few lists at a time (by stamp). Threads may
// race on a slot: the count is only a guide to when the pass pays.
class WalkedSince {
public:
    // Adds the steps; true once the walks under the stamp have passed the list's length.
    bool add(uint64_t stamp, int32_t steps, int32_t length)
    {
        Slot& slot = slots_[stamp % slots_.size()];
        if (slot.stamp.load(std::memory_order_relaxed) != stamp) {
            slot.stamp.store(stamp, std::memory_order_relaxed);
            slot.steps.store(0, std::memory_order_relaxed);
        }
        return slot.steps.fetch_add(steps, std::memory_order_relaxed) + steps > int64_t(length);
    }

private:
    struct Slot {
        std::atomic<uint64_t> stamp{0};
        std::atomic<int64_t> steps{0};
    };
    std::array<Slot, 16> slots_;
};

WalkedSince walked;

} // namespace

MMidiEvent* MMidiEvent::nextOfKind() const
{
    const uint64_t stamp = parent_ ? parent_->getOrderStamp() : 0;
    if (stamp != 0 && kindStamp_.load(std::memory_order_acquire) == stamp) {
        MMidiEvent* next = nextOfKind_.load(std::memory_order_relaxed);
        if (next != this)
            return next;
        return findOfKind(true); // a kind the pass had no room for
    }
    int32_t steps = 0;
    MMidiEvent* next = findOfKind(true, &steps);
    if (stamp != 0 && walked.add(stamp, steps, parent_->countEvents()))
        linkKindsOfList(stamp);
    return next;
}

void MMidiEvent::linkKindsOfList(uint64_t stamp) const
{
    CmIDLink* link = const_cast<MMidiEvent*>(this);
    while (CmIDLink* next = link->getNext())
        link = next;
    LatestOfKind latest;
    bool tracking = true;
    for (; link; link = link->getPrevious()) {
        auto* event = dynamic_cast<MMidiEvent*>(link);
        if (!event)
            continue;
        // Once a kind finds no room, no event before it can be told its next: those walk.
        MMidiEvent** slot = tracking ? latest.slotFor(&event->getClass(), event->isNumbered(), event->data1_) : nullptr;
        tracking = slot != nullptr;
        event->nextOfKind_.store(slot ? *slot : event, std::memory_order_relaxed);
        event->kindStamp_.store(stamp, std::memory_order_release);
        if (slot)
            *slot = event;
    }
}
