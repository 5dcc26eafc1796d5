// The event walk through data nodes and automation nodes, with child contexts on the way down.
#include "engine/meventwalk.h"

#include "engine/commands/maccessor.h"
#include "engine/mautomationnode.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mtrackevent.h"

namespace {

// A damaged file could nest a node inside its own events; the walk stops descending this deep.
constexpr int32_t kMaxDepth = 1000;
thread_local int32_t depth = 0;

bool walkBelow(MDataNode* node, MEvent* event, MContext* context, MEventVisitor& visitor)
{
    if (!context)
        return walkNodeEvents(node, nullptr, visitor);
    auto* child = new MContext(context, event);
    const bool result = walkNodeEvents(node, child, visitor);
    child->release();
    return result;
}

} // namespace

bool walkNodeEvents(MDataNode* node, MContext* context, MEventVisitor& visitor)
{
    MAccessor* accessor = node ? node->createAccessor(MAccessor::kRead) : nullptr;
    if (!accessor)
        return true;
    bool result = true;
    while (MEvent* event = accessor->getNext())
        if (!walkEvent(event, context, visitor)) {
            result = false;
            break;
        }
    accessor->release();
    return result;
}

bool walkEvent(MEvent* event, MContext* context, MEventVisitor& visitor)
{
    const int32_t answer = visitor.visit(event, context);
    if (answer == MEventVisitor::kStop)
        return false;
    if (answer == MEventVisitor::kSkip || depth >= kMaxDepth)
        return true;
    ++depth;
    bool result = true;
    MDataNode* node = event->getNode();
    if (node && answer != MEventVisitor::kAutomationOnly)
        result = walkBelow(node, event, context, visitor);
    if (result && event->isTrack())
        if (MAutomationNode* automation = static_cast<MTrackEvent*>(event)->getAutomationNode())
            result = walkBelow(automation, event, context, visitor);
    --depth;
    return result;
}
