// The track range actions: a range edit carried to every track of an event tree.
#include "engine/mtrackrangeaction.h"

#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mtracklist.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

int32_t MTrackRangeAction::visit(MEvent* event, MContext* context)
{
    MDataNode* node = event->getNode();
    if (node && node->isKindOf<MTrackList>())
        return kDescend;
    if (!event->isTrack())
        return kDescend;
    if (event->hasEditLock()) {
        result_ = false;
        return kStop;
    }
    FRef<MContext> trackContext = FRef<MContext>::adopt(new MContext(context, event));
    result_ = apply(trackContext.get());
    // Test mode ends at the first track that would change; perform mode at the first refusal.
    return result_ == testOnly_ ? kStop : kAutomationOnly;
}

namespace {

MEventEditMethods* trackRangeActionMethodsOf(MContext* context)
{
    MEvent* event = context ? context->getEvent() : nullptr;
    return event ? event->getEditMethods() : nullptr;
}

} // namespace

bool MInsertSilenceAction::apply(MContext* context)
{
    MEventEditMethods* methods = trackRangeActionMethodsOf(context);
    return methods && methods->insertSilence(builder_, context, from_, length_, testOnly_, option_, nullptr);
}

bool MDeleteTimeAction::apply(MContext* context)
{
    MEventEditMethods* methods = trackRangeActionMethodsOf(context);
    return methods && methods->deleteTime(builder_, context, from_, length_, testOnly_, option_, nullptr);
}

bool MDeleteRangeAction::apply(MContext* context)
{
    MEventEditMethods* methods = trackRangeActionMethodsOf(context);
    return methods && methods->deleteRange(builder_, context, from_, length_, testOnly_, nullptr, option_);
}

bool MSplitRangeAction::apply(MContext* context)
{
    MEventEditMethods* methods = trackRangeActionMethodsOf(context);
    return methods && methods->splitRange(builder_, context, from_, length_, testOnly_, option_, nullptr);
}
