// List accessors: the root's lock for the accessor's life, filtered iteration, insertion and
// removal with the node's bookkeeping, seeking through the node's index.
#include "engine/mlistaccessor.h"

#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MListAccessor, 0)

namespace {

MEvent* nextOf(CmIDLink* link) { return static_cast<MEvent*>(link->getNext()); }
MEvent* previousOf(CmIDLink* link) { return static_cast<MEvent*>(link->getPrevious()); }

} // namespace

MListAccessor::MListAccessor(MListNode* node, int32_t mode) : MLockedAccessor(node, mode), node_(node)
{
    current_ = node_ ? node_->getList().first() : nullptr;
}

MListAccessor::MListAccessor(const MListAccessor& other)
    : MLockedAccessor(other), node_(other.node_), current_(other.current_)
{
}

MEvent* MListAccessor::acceptedFrom(CmIDLink* link) const
{
    auto* event = static_cast<MEvent*>(link);
    while (event && !accepts(event))
        event = nextOf(event);
    return event;
}

MEvent* MListAccessor::acceptedBackFrom(CmIDLink* link) const
{
    auto* event = static_cast<MEvent*>(link);
    while (event && !accepts(event))
        event = previousOf(event);
    return event;
}

bool MListAccessor::inList(MEvent* event) const
{
    if (!node_ || !event)
        return false;
    // The parent node is set on insertion and cleared on removal; events that do not keep one
    // are looked for in the list, so that an event of another list is never unlinked here.
    if (MDataNode* parent = event->getParentNode())
        return parent == node_;
    for (MEvent* item = node_->getList().first(); item; item = nextOf(item))
        if (item == event)
            return true;
    return false;
}

bool MListAccessor::isLinked(MEvent* event) const
{
    return event->getParentNode() || event->getNext() || event->getPrevious() || node_->getList().first() == event;
}

bool MListAccessor::isAtEnd() { return current_ == nullptr; }

MEvent* MListAccessor::getNext()
{
    MEvent* event = current_;
    if (event)
        current_ = acceptedFrom(nextOf(event));
    return event;
}

MEvent* MListAccessor::getPrevious()
{
    MEvent* event = current_;
    if (event)
        current_ = acceptedBackFrom(previousOf(event));
    return event;
}

MEvent* MListAccessor::getCurrent() { return current_; }

void MListAccessor::setCurrent(MEvent* event)
{
    if (inList(event))
        current_ = event;
}

void MListAccessor::toFirst() { current_ = node_ ? acceptedFrom(node_->getList().first()) : nullptr; }

void MListAccessor::toLast() { current_ = node_ ? acceptedBackFrom(node_->getList().last()) : nullptr; }

void MListAccessor::seekTime(double time)
{
    if (!node_)
        return;
    if (MEvent* entry = node_->seekStart(time)) {
        current_ = entry;
        if (!accepts(current_)) {
            MEvent* back = acceptedBackFrom(current_);
            current_ = back ? back : acceptedFrom(current_);
        }
    }
    MAccessor::seekTime(time);
}

bool MListAccessor::removeCurrent()
{
    MEvent* event = current_;
    if (!event)
        return false;
    current_ = acceptedFrom(nextOf(event));
    return remove(event);
}

bool MListAccessor::remove(MEvent* event)
{
    // Nothing is marked or unlinked for an event this node does not hold.
    return inList(event) && removeLinked(event);
}

bool MListAccessor::removeLinked(MEvent* event)
{
    if (current_ == event)
        current_ = acceptedFrom(nextOf(event));
    node_->extendRangeToEvent(event, true);
    node_->setFlags(MDataNode::kEventsChanged);
    node_->setState(MDataNode::kIndexOutOfDate, true);
    event->setParentNode(nullptr);
    node_->leaveIndex(event);
    return node_->getList().remove(event);
}

bool MListAccessor::insert(MEvent* event)
{
    if (!node_ || !event || isLinked(event))
        return false; // an event stands in one list at a time
    const bool inserted = node_->insertByStart(event);
    event->setParentNode(node_);
    if (MRoot* root = node_->getRoot())
        event->setRoot(root);
    node_->raisePriority(event->getPriority());
    node_->setState(MDataNode::kIndexOutOfDate, true);
    node_->extendRangeToEvent(event, !event->hasRecordFlag());
    node_->setFlags(MDataNode::kEventsChanged);
    return inserted;
}

bool MListAccessor::contains(MEvent* event)
{
    if (!node_ || !event)
        return false;
    for (MEvent* item = node_->getList().first(); item; item = nextOf(item))
        if (item->isEqual(event))
            return true;
    return false;
}

int32_t MListAccessor::indexOf(MEvent* event)
{
    if (!node_ || !event)
        return -1;
    int32_t counted = 0;
    for (MEvent* item = node_->getList().first(); item; item = nextOf(item)) {
        if (accepts(item))
            ++counted;
        if (item == event)
            return counted - 1;
    }
    return -1;
}

MEvent* MListAccessor::getAt(int32_t index)
{
    if (!node_ || index < 0)
        return nullptr;
    if (!filter_)
        return static_cast<MEvent*>(node_->getList().at(index));
    for (MEvent* item = node_->getList().first(); item; item = nextOf(item))
        if (accepts(item) && index-- == 0)
            return item;
    return nullptr;
}

int32_t MListAccessor::count()
{
    if (!node_)
        return 0;
    if (!filter_)
        return node_->getList().getCount();
    int32_t counted = 0;
    for (MEvent* item = node_->getList().first(); item; item = nextOf(item))
        if (accepts(item))
            ++counted;
    return counted;
}

bool MListAccessor::removeAll()
{
    if (!node_)
        return true;
    MEvent* item = node_->getList().first();
    while (item) {
        MEvent* following = nextOf(item);
        if (accepts(item) && removeLinked(item))
            item->release();
        item = following;
    }
    return true;
}
