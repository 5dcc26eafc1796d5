// The accessor interface: default answers and the generic search by start time.
#include "engine/commands/maccessor.h"

#include "engine/mevent.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MAccessor, 0)

bool MAccessor::isAtEnd() { return true; }
MEvent* MAccessor::getNext() { return nullptr; }
MEvent* MAccessor::getPrevious() { return nullptr; }
MEvent* MAccessor::getCurrent() { return nullptr; }
void MAccessor::setCurrent(MEvent*) {}
void MAccessor::toFirst() {}
void MAccessor::toLast() {}
bool MAccessor::removeCurrent() { return true; }
bool MAccessor::remove(MEvent*) { return true; }
bool MAccessor::insert(MEvent*) { return true; }
bool MAccessor::contains(MEvent*) { return false; }
int32_t MAccessor::indexOf(MEvent*) { return -1; }
MEvent* MAccessor::getAt(int32_t) { return nullptr; }
int32_t MAccessor::count() { return 0; }
bool MAccessor::removeAll() { return false; }

void MAccessor::setFilter(CmObjectPredicate* filter)
{
    filter_ = filter;
    toFirst();
}

CmObjectPredicate* MAccessor::getFilter() const { return filter_; }

bool MAccessor::accepts(MEvent* event) const { return event && (!filter_ || filter_->accept(event)); }

void MAccessor::seekTime(double time)
{
    if (isAtEnd()) {
        toFirst();
        if (isAtEnd())
            return;
    }
    MEvent* current = getCurrent();
    if (current->getStart() == time)
        return;
    if (time < current->getStart()) {
        // Back while the current event starts after the time.
        while (!isAtEnd() && getCurrent()->getStart() > time)
            getPrevious();
        if (isAtEnd())
            toFirst();
        return;
    }
    while (!isAtEnd()) {
        const double start = getCurrent()->getStart();
        if (start == time)
            return;
        if (start > time) {
            getPrevious();
            return;
        }
        getNext();
    }
    toLast();
}

MEvent* MAccessor::findFirstAt(double time)
{
    seekTime(time);
    MEvent* first = getNext();
    if (!first)
        return nullptr;
    if (first->getStart() >= time)
        return first;
    MEvent* following = getCurrent();
    if (following && following->getStart() - time < time - first->getStart())
        return following;
    return first;
}
