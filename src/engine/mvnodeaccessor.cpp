// Accessors of virtual groups: filtered walks over the members, and membership changes that keep
// the grouped flag in step.
#include "engine/mvnodeaccessor.h"

#include <vector>

#include "engine/mevent.h"
#include "engine/mvirtualgroup.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MVNodeAccessor, 0)

MVNodeAccessor::MVNodeAccessor(MVirtualGroup* group, int32_t mode)
    : MAccessor(mode), group_(group), members_(group ? &group->members_ : nullptr)
{
    if (members_)
        cursor_ = std::make_unique<CmListIterator>(*members_);
}

MVNodeAccessor::MVNodeAccessor(const MVNodeAccessor& other)
    : MAccessor(other.mode_), group_(other.group_), members_(other.members_)
{
    filter_ = other.filter_;
    if (members_) {
        cursor_ = std::make_unique<CmListIterator>(*members_);
        if (CmObject* current = other.cursor_->current())
            cursor_->moveTo(current);
        else
            parkAtEnd();
    }
}

MVNodeAccessor::~MVNodeAccessor() = default;

void MVNodeAccessor::parkAtEnd()
{
    if (!cursor_)
        return;
    cursor_->last();
    cursor_->next();
}

void MVNodeAccessor::skipRejectedForward()
{
    while (cursor_ && !cursor_->isDone() && !accepts(static_cast<MEvent*>(cursor_->current())))
        cursor_->next();
}

void MVNodeAccessor::skipRejectedBackward()
{
    while (cursor_ && !cursor_->isDone() && !accepts(static_cast<MEvent*>(cursor_->current())))
        cursor_->previous();
}

bool MVNodeAccessor::isAtEnd() { return !cursor_ || cursor_->isDone(); }

MEvent* MVNodeAccessor::getNext()
{
    if (isAtEnd())
        return nullptr;
    auto* event = static_cast<MEvent*>(cursor_->next());
    skipRejectedForward();
    return event;
}

MEvent* MVNodeAccessor::getPrevious()
{
    if (isAtEnd())
        return nullptr;
    auto* event = static_cast<MEvent*>(cursor_->previous());
    skipRejectedBackward();
    return event;
}

MEvent* MVNodeAccessor::getCurrent() { return isAtEnd() ? nullptr : static_cast<MEvent*>(cursor_->current()); }

void MVNodeAccessor::setCurrent(MEvent* event)
{
    if (!cursor_)
        return;
    cursor_->first();
    while (!cursor_->isDone() && cursor_->current() != event)
        cursor_->next();
}

void MVNodeAccessor::toFirst()
{
    if (!cursor_)
        return;
    cursor_->first();
    skipRejectedForward();
}

void MVNodeAccessor::toLast()
{
    if (!cursor_)
        return;
    cursor_->last();
    skipRejectedBackward();
}

bool MVNodeAccessor::removeCurrent()
{
    MEvent* event = getCurrent();
    if (!event)
        return false;
    getNext();
    return remove(event);
}

bool MVNodeAccessor::remove(MEvent* event)
{
    if (!group_ || !group_->containsEvent(event))
        return false;
    // The cursor must not stay on the list node that goes.
    if (getCurrent() == event)
        getNext();
    return group_->removeEvent(event);
}

bool MVNodeAccessor::insert(MEvent* event) { return group_ && group_->insertEvent(event); }

bool MVNodeAccessor::contains(MEvent* event)
{
    return event && (event->getFlags() & MEvent::kVirtualGroupMember) && group_ && group_->containsEvent(event);
}

int32_t MVNodeAccessor::indexOf(MEvent* event)
{
    if (!event || !(event->getFlags() & MEvent::kVirtualGroupMember) || !members_)
        return -1;
    CmListIterator walk(*members_);
    int32_t index = 0;
    while (!walk.isDone()) {
        auto* member = static_cast<MEvent*>(walk.next());
        if (!accepts(member))
            continue;
        if (member == event)
            return index;
        ++index;
    }
    return -1;
}

MEvent* MVNodeAccessor::getAt(int32_t index)
{
    if (!members_ || index < 0)
        return nullptr;
    CmListIterator walk(*members_);
    while (!walk.isDone()) {
        auto* member = static_cast<MEvent*>(walk.next());
        if (accepts(member) && index-- == 0)
            return member;
    }
    return nullptr;
}

int32_t MVNodeAccessor::count()
{
    if (!members_)
        return 0;
    if (!filter_)
        return members_->getCount();
    int32_t accepted = 0;
    CmListIterator walk(*members_);
    while (!walk.isDone())
        accepted += accepts(static_cast<MEvent*>(walk.next())) ? 1 : 0;
    return accepted;
}

bool MVNodeAccessor::removeAll()
{
    if (!members_)
        return true;
    std::vector<MEvent*> accepted;
    CmListIterator walk(*members_);
    while (!walk.isDone()) {
        auto* member = static_cast<MEvent*>(walk.next());
        if (accepts(member))
            accepted.push_back(member);
    }
    // Any member the cursor stands on may go.
    parkAtEnd();
    for (MEvent* member : accepted)
        group_->removeEvent(member);
    toFirst();
    return true;
}

bool MVNodeAccessor::insertBefore(MEvent*, MEvent*) { return false; }
bool MVNodeAccessor::insertAfter(MEvent*, MEvent*) { return false; }
