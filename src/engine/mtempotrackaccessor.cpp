// Tempo accessors: locking, iteration and seeking over the sorted events, insertion and removal with
// the node's bookkeeping, and the recomputation of times when a writing access ends.
#include "engine/mtempotrackaccessor.h"

#include <algorithm>

#include "engine/mroot.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MTempoTrackAccessor, 0)

MTempoTrackAccessor::MTempoTrackAccessor(MTempoTrackNode* node, int32_t mode) : MAccessor(mode), node_(node)
{
    lock();
}

MTempoTrackAccessor::MTempoTrackAccessor(const MTempoTrackAccessor& other)
    : MAccessor(other.mode_), node_(other.node_), index_(other.index_)
{
    filter_ = other.filter_;
    lock();
}

// Times are derived after every writing access, not only after one that widened the changed range:
// a tempo changed in place must not leave stale times behind.
MTempoTrackAccessor::~MTempoTrackAccessor()
{
    if (node_ && writes())
        recomputeTimes();
    unlock();
    // After the lock is released, so that a dependent may read the node at once.
    if (node_ && mode_ == kWrite && node_->isModified())
        node_->deferChanged(1);
}

void MTempoTrackAccessor::lock()
{
    MRoot* root = node_ ? node_->getRoot() : nullptr;
    if (!root || (mode_ != kRead && mode_ != kWrite))
        return;
    mode_ == kWrite ? root->getDataLock().lockWrite() : root->getDataLock().lockRead();
    locked_ = true;
}

void MTempoTrackAccessor::unlock()
{
    if (!locked_)
        return;
    MRoot* root = node_->getRoot();
    mode_ == kWrite ? root->getDataLock().unlockWrite() : root->getDataLock().unlockRead();
    locked_ = false;
}

void MTempoTrackAccessor::recomputeTimes()
{
    if (node_)
        node_->recomputeTimes();
}

int32_t MTempoTrackAccessor::count() { return node_ ? int32_t(node_->events_.size()) : 0; }

bool MTempoTrackAccessor::isAtEnd() { return index_ >= count(); }

MEvent* MTempoTrackAccessor::getCurrent() { return isAtEnd() ? nullptr : node_->events_[size_t(index_)]; }

MEvent* MTempoTrackAccessor::getNext()
{
    MEvent* event = getCurrent();
    if (event)
        ++index_;
    return event;
}

// Stepping back from the first event leaves the accessor at the end, as a list accessor does.
MEvent* MTempoTrackAccessor::getPrevious()
{
    MEvent* event = getCurrent();
    if (event)
        index_ = index_ > 0 ? index_ - 1 : count();
    return event;
}

void MTempoTrackAccessor::setCurrent(MEvent* event)
{
    const int32_t index = indexOf(event);
    if (index >= 0)
        index_ = index;
}

void MTempoTrackAccessor::toFirst() { index_ = 0; }

void MTempoTrackAccessor::toLast() { index_ = std::max(count() - 1, 0); }

void MTempoTrackAccessor::setIndex(int32_t index) { index_ = std::clamp(index, 0, count()); }

void MTempoTrackAccessor::seekTime(double time)
{
    if (!node_ || node_->events_.empty())
        return;
    const std::vector<MTempoEvent*>& events = node_->events_;
    auto after = std::upper_bound(events.begin(), events.end(), time,
                                  [](double t, const MTempoEvent* e) { return t < e->getStart(); });
    if (after == events.begin()) {
        index_ = 0;
        return;
    }
    const double start = (*(after - 1))->getStart();
    auto first = std::lower_bound(events.begin(), after, start,
                                  [](const MTempoEvent* e, double t) { return e->getStart() < t; });
    index_ = int32_t(first - events.begin());
}

bool MTempoTrackAccessor::removeCurrent()
{
    MEvent* event = getCurrent();
    return event && remove(event);
}

bool MTempoTrackAccessor::remove(MEvent* event)
{
    const int32_t index = indexOf(event);
    if (index < 0)
        return false;
    node_->events_.erase(node_->events_.begin() + index);
    if (index_ > index)
        --index_;
    node_->extendRangeToEvent(event, true);
    node_->setFlags(MDataNode::kEventsChanged);
    event->setParentNode(nullptr);
    return true;
}

bool MTempoTrackAccessor::insert(MEvent* event)
{
    if (!node_ || !event || !event->isKindOf("MTempoEvent") || event->getParentNode())
        return false; // an event stands in one map at a time
    auto* tempo = static_cast<MTempoEvent*>(event);
    std::vector<MTempoEvent*>& events = node_->events_;
    auto at = std::upper_bound(events.begin(), events.end(), tempo->getStart(),
                               [](double t, const MTempoEvent* e) { return t < e->getStart(); });
    const int32_t index = int32_t(at - events.begin());
    events.insert(at, tempo);
    if (index_ >= index) // the current event (or the end) moved one on
        ++index_;
    tempo->setParentNode(node_);
    if (MRoot* root = node_->getRoot())
        tempo->setRoot(root);
    node_->extendRangeToEvent(tempo, true);
    node_->setFlags(MDataNode::kEventsChanged);
    return true;
}

bool MTempoTrackAccessor::contains(MEvent* event) { return indexOf(event) >= 0; }

int32_t MTempoTrackAccessor::indexOf(MEvent* event)
{
    if (!node_ || !event)
        return -1;
    const std::vector<MTempoEvent*>& events = node_->events_;
    auto found = std::find(events.begin(), events.end(), event);
    return found == events.end() ? -1 : int32_t(found - events.begin());
}

MEvent* MTempoTrackAccessor::getAt(int32_t index)
{
    return index >= 0 && index < count() ? node_->events_[size_t(index)] : nullptr;
}

bool MTempoTrackAccessor::removeAll()
{
    if (!node_)
        return true;
    std::vector<MTempoEvent*> kept;
    for (MTempoEvent* event : node_->events_) {
        if (!accepts(event)) {
            kept.push_back(event);
            continue;
        }
        node_->extendRangeToEvent(event, true);
        event->setParentNode(nullptr);
        event->release();
    }
    if (kept.size() != node_->events_.size())
        node_->setFlags(MDataNode::kEventsChanged);
    node_->events_.swap(kept);
    index_ = 0;
    return true;
}
