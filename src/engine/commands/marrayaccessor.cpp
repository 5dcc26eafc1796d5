// Array accessors: the root's lock for the accessor's life, indexed iteration with a filter,
// binary search by time, insertion and removal with the node's bookkeeping.
#include "engine/commands/marrayaccessor.h"

#include "engine/commands/marraynode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MArrayAccessor, 0)

MArrayAccessor::MArrayAccessor(MArrayNode* node, int32_t mode) : MLockedAccessor(node, mode), node_(node)
{
    index_ = eventCount() > 0 ? 0 : -1;
}

MArrayAccessor::MArrayAccessor(const MArrayAccessor& other)
    : MLockedAccessor(other), node_(other.node_), index_(other.index_)
{
}

int32_t MArrayAccessor::eventCount() const { return node_ ? node_->getEvents().getCount() : 0; }
MEvent* MArrayAccessor::eventAt(int32_t index) const { return node_ ? node_->getEvents().eventAt(index) : nullptr; }

bool MArrayAccessor::isAtEnd() { return index_ < 0 || index_ >= eventCount(); }

MEvent* MArrayAccessor::getNext()
{
    MEvent* event = eventAt(index_);
    if (index_ < eventCount())
        ++index_;
    while (index_ < eventCount() && !accepts(eventAt(index_)))
        ++index_;
    return event;
}

MEvent* MArrayAccessor::getPrevious()
{
    MEvent* event = eventAt(index_);
    if (index_ >= 0)
        --index_;
    while (index_ >= 0 && !accepts(eventAt(index_)))
        --index_;
    return event;
}

MEvent* MArrayAccessor::getCurrent() { return eventAt(index_); }

void MArrayAccessor::setCurrent(MEvent* event)
{
    index_ = 0;
    while (index_ < eventCount() && eventAt(index_) != event)
        ++index_;
}

void MArrayAccessor::toFirst()
{
    index_ = 0;
    while (index_ < eventCount() && !accepts(eventAt(index_)))
        ++index_;
}

void MArrayAccessor::toLast()
{
    const int32_t count = eventCount();
    index_ = count > 0 ? count - 1 : 0;
    while (index_ >= 0 && index_ < count && !accepts(eventAt(index_)))
        --index_;
}

void MArrayAccessor::seekTime(double time)
{
    const int32_t count = eventCount();
    if (count <= 1) {
        index_ = count - 1;
        return;
    }
    if (count == 2) {
        MAccessor::seekTime(time);
        return;
    }
    if (MEvent* current = eventAt(index_); current && current->getStart() == time)
        return;
    int32_t low = 0, high = count - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        const double start = eventAt(middle)->getStart();
        if (start == time) {
            int32_t first = middle;
            while (first > 0 && eventAt(first - 1)->getStart() == time)
                --first;
            index_ = first;
            return;
        }
        if (time < start)
            high = middle - 1;
        else
            low = middle + 1;
    }
    index_ = high; // the last event starting before the time; -1 (the end) before the first
}

bool MArrayAccessor::removeAtIndex(int32_t index)
{
    MEvent* event = eventAt(index);
    if (!event)
        return false;
    node_->extendRangeToEvent(event, true);
    node_->setFlags(MDataNode::kEventsChanged);
    event->setParentNode(nullptr);
    node_->getEvents().removeAt(index);
    if (index < index_)
        --index_; // stay on the same event
    return true;
}

bool MArrayAccessor::removeCurrent() { return removeAtIndex(index_); }

bool MArrayAccessor::remove(MEvent* event) { return node_ && removeAtIndex(node_->indexOf(event)); }

bool MArrayAccessor::insert(MEvent* event)
{
    if (!node_ || !node_->getEvents().add(event))
        return false;
    event->setParentNode(node_);
    if (MRoot* root = node_->getRoot())
        event->setRoot(root);
    node_->raisePriority(event->getPriority());
    node_->extendRangeToEvent(event, !event->hasRecordFlag());
    node_->setFlags(MDataNode::kEventsChanged);
    return true;
}

bool MArrayAccessor::contains(MEvent* event) { return node_ && node_->indexOf(event) >= 0; }

int32_t MArrayAccessor::indexOf(MEvent* event)
{
    if (!node_)
        return -1;
    if (!filter_)
        return node_->indexOf(event);
    int32_t visible = -1;
    for (int32_t i = 0; i < eventCount(); ++i) {
        MEvent* item = eventAt(i);
        if (accepts(item))
            ++visible;
        if (item == event)
            return visible;
    }
    return -1;
}

MEvent* MArrayAccessor::getAt(int32_t index)
{
    if (!filter_)
        return eventAt(index);
    if (index < 0)
        return nullptr;
    for (int32_t i = 0; i < eventCount(); ++i)
        if (accepts(eventAt(i)) && index-- == 0)
            return eventAt(i);
    return nullptr;
}

int32_t MArrayAccessor::count()
{
    if (!filter_)
        return eventCount();
    int32_t visible = 0;
    for (int32_t i = 0; i < eventCount(); ++i)
        if (accepts(eventAt(i)))
            ++visible;
    return visible;
}

bool MArrayAccessor::removeAll()
{
    // From the end, so that removals do not shift the events still to be looked at.
    for (int32_t i = eventCount() - 1; i >= 0; --i) {
        MEvent* event = eventAt(i);
        if (accepts(event) && removeAtIndex(i))
            event->release();
    }
    return true;
}
