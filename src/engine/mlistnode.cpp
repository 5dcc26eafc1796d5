// List nodes: events in start order, insertion and removal under the root's lock, the seek index
// and insertion through it.
#include "engine/mlistnode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "engine/mlistaccessor.h"
#include "engine/mroot.h"
#include "engine/mrootlock.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"

OX_REGISTER_CLASS(MListNode, 0)

MListNode::MListNode(const char* name, bool keepIndex) : MDataNode(name)
{
    setState(kKeepsIndex, keepIndex);
    // The node holds one reference of each event and hands it over when an event is removed.
    events_.ownership = CmOwnership::kNone;
}

MListNode::MListNode(const MListNode& other)
    : MDataNode(other), topPriority_(other.topPriority_), events_(other.events_)
{
    setState(kKeepsIndex, other.getState() & kKeepsIndex);
    events_.ownership = CmOwnership::kNone;
    adoptEvents();
    topPriority_ = other.topPriority_;
}

MListNode::~MListNode()
{
    seekIndex_.clear();
    // The list held one reference of each event.
    events_.ownership = CmOwnership::kOwns;
    events_.removeAll();
}

void MListNode::dump(std::ostream& out) const
{
    out << getClassName() << ": " << getName().getText() << '\n';
    for (MEvent* event = events_.first(); event; event = static_cast<MEvent*>(event->getNext()))
        event->dump(out);
}

void MListNode::adoptEvents()
{
    // The list was read or copied: nothing of the old index is in it.
    seekIndex_.clear();
    indexUsable_ = false;
    topPriority_ = 0;
    for (MEvent* event = events_.first(); event; event = static_cast<MEvent*>(event->getNext())) {
        event->setParentNode(this);
        const int32_t priority = std::abs(event->getPriority());
        if (priority > topPriority_)
            topPriority_ = priority;
    }
    setState(kIndexOutOfDate, true);
}

void MListNode::raisePriority(int32_t priority)
{
    if (priority > topPriority_)
        topPriority_ = priority;
}

bool MListNode::writeTo(FArchive& archive)
{
    return MDataNode::writeTo(archive) && events_.writeTo(archive) && archive.error == 0;
}

bool MListNode::readFrom(FArchive& archive)
{
    const bool read = MDataNode::readFrom(archive) && events_.readFrom(archive);
    adoptEvents(); // also the events read before a failure
    return read && archive.error == 0;
}

bool MListNode::store(FAttributes& attributes)
{
    MDataNode::store(attributes);
    return events_.store(attributes);
}

bool MListNode::restore(FAttributes& attributes)
{
    MDataNode::restore(attributes);
    events_.restore(attributes);
    adoptEvents();
    return true;
}

int32_t MListNode::handleMessage(FMessage&) { return 0; }

int32_t MListNode::countEvents() const { return events_.getCount(); }

MEvent* MListNode::getEventAt(int32_t index) const
{
    MRootLock lock(getRoot(), false);
    return static_cast<MEvent*>(events_.at(index));
}

MAccessor* MListNode::createAccessor(int32_t mode) { return new MListAccessor(this, mode); }

bool MListNode::removeEvent(MEvent* event)
{
    MRootLock lock(getRoot(), true);
    MListAccessor finder(this, MAccessor::kWriteUnlocked);
    if (!event || !finder.contains(event))
        return false;
    leaveIndex(event);
    events_.remove(event);
    event->setParentNode(nullptr);
    setState(kIndexOutOfDate, true);
    setFlags(kEventsChanged);
    return true;
}

bool MListNode::insertEvent(MEvent* event)
{
    MRootLock lock(getRoot(), true);
    if (!event || event->getParentNode() || event->isLinked())
        return false; // already in a list
    insertByStart(event);
    event->setParentNode(this);
    setState(kIndexOutOfDate, true);
    if (MRoot* root = getRoot())
        event->setRoot(root);
    raisePriority(event->getPriority());
    setFlags(kEventsChanged);
    return true;
}

int32_t MListNode::nextEventId() { return ++topPriority_; }

void MListNode::rebuildIndex()
{
    std::lock_guard<std::mutex> guard(indexLock_);
    rebuildIndexLocked();
}

void MListNode::rebuildIndexLocked()
{
    seekIndex_.clear();
    indexUsable_ = false;
    MEvent* owner = getFirstUser();
    if (owner && owner->hasRecordFlag())
        return; // the list changes with every recorded event: seeking walks it
    indexUsable_ = true;
    stretchEnds_.clear();
    endsKnown_ = true;
    if ((getState() & kKeepsIndex) && events_.getCount() > kIndexStep) {
        seekIndex_.reserve(size_t(events_.getCount() / kIndexStep + 1));
        stretchEnds_.reserve(seekIndex_.capacity());
        int32_t position = 0;
        for (MEvent* event = events_.first(); event; event = static_cast<MEvent*>(event->getNext()), ++position) {
            if (position % kIndexStep == 0) {
                seekIndex_.push_back(event);
                stretchEnds_.push_back(-std::numeric_limits<double>::infinity());
            }
            // An event with content of its own may measure its length in that content's domain.
            const MDataNode* content = event->getNode();
            if (content && !content->getDomainRef().isEqual(getDomainRef()))
                endsKnown_ = false;
            stretchEnds_.back() = std::max(stretchEnds_.back(), event->getStart() + event->getLength());
        }
    }
    // Last, with release: a reader that sees the index up to date sees it whole.
    setState(kIndexOutOfDate, false);
}

MEvent* MListNode::seekStart(double time)
{
    if (getState() & kIndexOutOfDate) {
        // The first reader to get here rebuilds; the others wait for it and use its index. While
        // the owner records the index stays out of date, so the entry is read under the lock too.
        std::lock_guard<std::mutex> guard(indexLock_);
        if (getState() & kIndexOutOfDate)
            rebuildIndexLocked();
        return indexEntryAt(time);
    }
    return indexEntryAt(time);
}

MEvent* MListNode::indexEntryAt(double time) const
{
    if (seekIndex_.size() <= 1 || !(time > 0.0))
        return nullptr;
    return seekIndex_[indexPositionAt(time)];
}

size_t MListNode::indexPositionAt(double time) const
{
    // The last entry whose successor starts after the time (or has none).
    size_t low = 0, high = seekIndex_.size() - 1;
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (seekIndex_[middle]->getStart() > time)
            high = middle - 1;
        else
            low = middle;
    }
    return low;
}

bool MListNode::findReachingStretches(double time, std::vector<Stretch>& earlier, MEvent*& from)
{
    if (getState() & kIndexOutOfDate) {
        std::lock_guard<std::mutex> guard(indexLock_);
        if (getState() & kIndexOutOfDate)
            rebuildIndexLocked();
        return reachingStretchesAt(time, earlier, from);
    }
    return reachingStretchesAt(time, earlier, from);
}

bool MListNode::reachingStretchesAt(double time, std::vector<Stretch>& earlier, MEvent*& from) const
{
    earlier.clear();
    from = nullptr;
    if (!endsKnown_ || seekIndex_.size() <= 1 || std::isnan(time))
        return false;
    const size_t position = indexPositionAt(time);
    for (size_t k = 0; k < position; ++k)
        if (stretchEnds_[k] >= time)
            earlier.push_back({seekIndex_[k], seekIndex_[k + 1]});
    from = seekIndex_[position];
    return true;
}

void MListNode::extendRangeToEvent(MEvent* event, bool mark)
{
    setState(kIndexOutOfDate, true);
    MDataNode::extendRangeToEvent(event, mark);
}

MEvent* MListNode::insertionPoint(double start)
{
    MEvent* after = events_.last();
    if (!after || !(after->getStart() > start))
        return after; // appending in time order costs one comparison
    if (start < events_.first()->getStart())
        return nullptr;
    const bool indexed = (getState() & kKeepsIndex) && events_.getCount() > kIndexStep;
    if (indexed) {
        if (!indexUsable_)
            rebuildIndex();
        // The first entry that starts after the time: so does every event from there to the end,
        // so the walk back from it ends where a walk from the end would.
        const auto entry = std::upper_bound(seekIndex_.begin(), seekIndex_.end(), start,
                                            [](double time, const MEvent* e) { return time < e->getStart(); });
        if (entry != seekIndex_.end())
            after = *entry;
    }
    int32_t steps = 0;
    while (after && after->getStart() > start) {
        after = static_cast<MEvent*>(after->getPrevious());
        ++steps;
    }
    // Insertions have stretched a gap of the index: the next insertion builds it anew.
    if (indexed && steps > 2 * kIndexStep)
        indexUsable_ = false;
    return after;
}

bool MListNode::insertByStart(MEvent* event)
{
    MEvent* after = insertionPoint(event->getStart());
    return after ? events_.insertAfter(after, event) : events_.prepend(event);
}

void MListNode::leaveIndex(MEvent* event)
{
    const auto entry = std::find(seekIndex_.begin(), seekIndex_.end(), event);
    if (entry == seekIndex_.end())
        return;
    // Its successor in the list stands in for it, unless that is already the next entry.
    auto* next = static_cast<MEvent*>(event->getNext());
    if (next && (entry + 1 == seekIndex_.end() || *(entry + 1) != next))
        *entry = next;
    else
        seekIndex_.erase(entry);
}
