// The play-event queue: insertion in time order.
#include "devices/pevent.h"

#include <algorithm>

void PEventQueue::insert(PEvent* event)
{
    if (!event)
        return;
    auto after = std::upper_bound(events_.begin(), events_.end(), event->getTime(),
                                  [](double time, const PEvent* e) { return time < e->getTime(); });
    events_.insert(after, event);
}

void PEventQueue::removeAll()
{
    for (PEvent* event : events_)
        event->release();
    events_.clear();
}
