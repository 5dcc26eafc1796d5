// The accessor filters of the event viewers.
#include "timeedit/editors/meventviewerfilters.h"

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"

bool MEventStartBeforeFilter::accept(CmObject* object)
{
    const MEvent* event = fCast<MEvent>(object);
    return event && event->getStart() < threshold;
}

bool MEventEndFromFilter::accept(CmObject* object)
{
    const MEvent* event = fCast<MEvent>(object);
    return event && context && context->getEndLocal(event) >= threshold;
}

bool MEventFilterList::accept(CmObject* object)
{
    for (CmObjectPredicate* filter : filters_)
        if (!filter->accept(object))
            return false;
    return true;
}
