// Track list accessors: locking, filtered iteration in list order, insertion and removal.
#include "engine/mtracklistaccessor.h"

#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtracklist.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MTrackListAccessor, 0)

namespace {

MEvent* trackListAccessorNextOf(MEvent* event) { return static_cast<MEvent*>(event->getNext()); }
MEvent* trackListAccessorPreviousOf(MEvent* event) { return static_cast<MEvent*>(event->getPrevious()); }

} // namespace

MTrackListAccessor::MTrackListAccessor(MTrackList* list, int32_t mode) : MLockedAccessor(list, mode), list_(list)
{
    current_ = list_ ? static_cast<MEvent*>(list_->getList().getHead()) : nullptr;
}

MTrackListAccessor::MTrackListAccessor(const MTrackListAccessor& other)
    : MLockedAccessor(other), list_(other.list_), current_(other.current_)
{
}

bool MTrackListAccessor::isAtEnd() { return current_ == nullptr; }

// Rejected tracks are passed over before the current one is taken (the position may have been set
// before the filter) and after it, so that getCurrent shows the next accepted one.
MEvent* MTrackListAccessor::getNext()
{
    while (current_ && !accepts(current_))
        current_ = trackListAccessorNextOf(current_);
    MEvent* taken = current_;
    if (current_)
        current_ = trackListAccessorNextOf(current_);
    while (current_ && !accepts(current_))
        current_ = trackListAccessorNextOf(current_);
    return taken;
}

MEvent* MTrackListAccessor::getPrevious()
{
    while (current_ && !accepts(current_))
        current_ = trackListAccessorPreviousOf(current_);
    MEvent* taken = current_;
    if (current_)
        current_ = trackListAccessorPreviousOf(current_);
    while (current_ && !accepts(current_))
        current_ = trackListAccessorPreviousOf(current_);
    return taken;
}

MEvent* MTrackListAccessor::getCurrent() { return current_; }

void MTrackListAccessor::setCurrent(MEvent* event)
{
    current_ = list_ && list_->holds(event) ? event : nullptr;
}

void MTrackListAccessor::toFirst()
{
    current_ = list_ ? static_cast<MEvent*>(list_->getList().getHead()) : nullptr;
    while (current_ && !accepts(current_))
        current_ = trackListAccessorNextOf(current_);
}

void MTrackListAccessor::toLast()
{
    current_ = list_ ? static_cast<MEvent*>(list_->getList().getTail()) : nullptr;
    while (current_ && !accepts(current_))
        current_ = trackListAccessorPreviousOf(current_);
}

bool MTrackListAccessor::removeCurrent()
{
    MEvent* event = current_;
    if (!event)
        return false;
    current_ = trackListAccessorNextOf(event);
    return remove(event);
}

bool MTrackListAccessor::remove(MEvent* event)
{
    if (!list_ || !list_->holds(event))
        return false;
    if (current_ == event)
        current_ = trackListAccessorNextOf(event);
    list_->extendRangeToEvent(event, true);
    list_->setFlags(MDataNode::kEventsChanged);
    list_->takePartInSolo(event, false);
    event->setParentNode(nullptr);
    return list_->getList().remove(event);
}

void MTrackListAccessor::adopt(MEvent* event)
{
    event->setParentNode(list_);
    if (MRoot* root = list_->getRoot())
        event->setRoot(root);
    list_->extendRangeToEvent(event, true);
    list_->setFlags(MDataNode::kEventsChanged);
    list_->takePartInSolo(event, true);
}

bool MTrackListAccessor::insert(MEvent* event)
{
    if (!list_ || !event || !list_->getList().append(event))
        return false;
    adopt(event);
    return true;
}

bool MTrackListAccessor::insertBefore(MEvent* anchor, MEvent* event)
{
    if (!list_ || !event || !list_->holds(anchor) || !list_->getList().insertBefore(anchor, event))
        return false;
    adopt(event);
    return true;
}

bool MTrackListAccessor::insertAfter(MEvent* anchor, MEvent* event)
{
    if (!list_ || !event || !list_->holds(anchor) || !list_->getList().insertAfter(anchor, event))
        return false;
    adopt(event);
    return true;
}

bool MTrackListAccessor::contains(MEvent* event) { return list_ && list_->holds(event); }

int32_t MTrackListAccessor::indexOf(MEvent* event)
{
    if (!list_ || !event)
        return -1;
    int32_t index = 0;
    for (auto* track = static_cast<MEvent*>(list_->getList().getHead()); track; track = trackListAccessorNextOf(track), ++index)
        if (track == event)
            return index;
    return -1;
}

MEvent* MTrackListAccessor::getAt(int32_t index) { return list_ ? list_->getEventAt(index) : nullptr; }
int32_t MTrackListAccessor::count() { return list_ ? list_->countEvents() : 0; }
