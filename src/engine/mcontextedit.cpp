// The shortcuts of every context to the edit methods of its event.
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"

MEventEditMethods* MContext::getEditMethods() const { return event_ ? event_->getEditMethods() : nullptr; }

bool MContext::acceptsObject(CmObject* object) const
{
    MEventEditMethods* methods = getEditMethods();
    return methods && methods->acceptsObject(object);
}

MEvent* MContext::moveTo(CmObject* object, double seconds)
{
    MEventEditMethods* methods = getEditMethods();
    return methods ? methods->moveTo(this, object, seconds) : nullptr;
}

MEvent* MContext::createEvent(int32_t kind)
{
    MEventEditMethods* methods = getEditMethods();
    return methods ? methods->createEvent(this, kind) : nullptr;
}

bool MContext::copyEvents(const std::vector<MEvent*>& events, std::vector<MEvent*>& output, int32_t mode) const
{
    MEventEditMethods* methods = getEditMethods();
    return methods && methods->copyEvents(root_, events, output, mode);
}
