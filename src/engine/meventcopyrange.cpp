// The default edit methods' range copy: what lies in a time range of a node, copied into a transfer
// row relative to the range start.
#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mtransfertrack.h"

MTransferTrack* MEventEditMethods::copyRange(MContext* context, double from, double length, int32_t transferArgument,
                                             int32_t mode)
{
    MDataNode* node = context ? context->getNode() : nullptr;
    MAccessor* accessor = node ? node->createAccessor(MAccessor::kRead) : nullptr;
    if (!accessor)
        return nullptr;
    const double to = from + length;
    std::vector<MEvent*> taken;
    while (MEvent* event = accessor->getNext()) {
        const double start = context->getStartSeconds(event);
        const bool point = event->isPointEvent();
        // Events come in start order: nothing later can lie in the range.
        if (point ? start > to : start >= to)
            break;
        const bool candidate =
            mode == 0 ? event->canDuplicate() : !(event->getFlags() & MEvent::kPositionLocked);
        if (!candidate)
            continue;
        if (point ? from <= start : (start >= from || context->getEndSeconds(event) > from))
            taken.push_back(event);
    }
    accessor->release();

    std::vector<MEvent*> copies;
    if (taken.empty() || !copyEvents(context->getRoot(), taken, copies, 0))
        return nullptr;
    auto* result = new MTransferTrack(context, transferArgument);
    for (MEvent* copy : copies) {
        const double start = context->getStartSeconds(copy);
        if (start < from)
            copy->cropStart(context, from - start);
        const double end = context->getEndSeconds(copy);
        if (end > to)
            copy->trimEnd(context, end - to);
        context->setStartSeconds(copy, context->getStartSeconds(copy) - from);
        if (mode == 0)
            copy->setFlag(MEvent::kPositionLocked, false);
        result->addEvent(copy);
    }
    return result;
}
