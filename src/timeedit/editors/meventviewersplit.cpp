// The event viewer's splits (at the cursor, at the locators, at a point), gluing an event to its
// neighbour, and the drawing order of overlapping events (to front, to back).
#include <algorithm>
#include <cfloat>
#include <memory>
#include <vector>

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mprioritycommand.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/upoint.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "frame/gui/core/uctrler.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "transport/tgtransport.h"

namespace {

UTranslatableString splitAtCursorText("Split at Cursor");
UTranslatableString splitLoopText("Split Loop");

double eventViewerSplitSecondsAtX(const PTimeScale* scale, int32_t x)
{
    TTime time(TTimeDomain::seconds(), 0.0);
    if (!scale || !scale->xToTime(x, time))
        return 0.0;
    return time.getSeconds();
}

} // namespace

int32_t MEventViewer::splitSpan(GAction& action, bool query, double start, double length, const char* title)
{
    MCommandBuilder builder(getEvent(), nullptr, false);
    // Selected events first; only when none of them crosses, every event.
    bool split = false;
    for (const bool selectedOnly : {true, false}) {
        for (int32_t c = 0; c < countContexts(); ++c) {
            MContext* context = getContextAt(c);
            MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
            if (!methods)
                continue;
            // A pass counts when it split something: the edit methods answer true for any pass.
            if (methods->splitRange(builder, context, start, length, query, selectedOnly, createAccessor(0, context))) {
                if (query)
                    return 1;
                split = split || !builder.isEmpty();
            }
        }
        if (split)
            break;
    }
    if (query)
        return -1;
    if (builder.isEmpty())
        return 0;
    builder.attachAsSubAction(&action, title);
    return 2;
}

int32_t MEventViewer::splitAtCursor(GAction& action, bool query)
{
    if (hasViewerFlag(kUntilNext))
        return 0;
    PTimeEditController* controller = getTimeEditController();
    const double cursor = controller ? controller->getCursorTime().getSeconds() : 0.0;
    return splitSpan(action, query, cursor, 0.0, splitAtCursorText.getText());
}

int32_t MEventViewer::splitLoop(GAction& action, bool query)
{
    if (hasViewerFlag(kUntilNext))
        return 0;
    TGTransport* transport = TGTransport::get();
    if (!transport)
        return 0;
    const double left = transport->getLeftLocator().getSeconds();
    const double right = transport->getRightLocator().getSeconds();
    if (left > right)
        return 0;
    return splitSpan(action, query, left, right - left, splitLoopText.getText());
}

int32_t MEventViewer::splitAtPoint(GAction& action, bool query)
{
    if (query)
        return -1;
    if (hasViewerFlag(kUntilNext))
        return 0;
    auto* objects = fCast<CmContainer>(action.getObject("Objects"));
    auto* point = fCast<UPoint>(action.getObject("Point"));
    if (!objects || !point)
        return 0;
    double time = eventViewerSplitSecondsAtX(getTimeScale(), point->x);
    PTimeSnapper* snapper = getSnapper();
    if (isSnapOn() && !(snapper && snapper->isShuffle()))
        time = snapSeconds(time, point->y, 0);
    const bool zeroCross = snapper && snapper->isZeroCrossing();

    MCommandBuilder builder(getEvent(), nullptr, false);
    std::unique_ptr<CmIterator> iterator(objects->createIterator());
    while (iterator && !iterator->isDone()) {
        auto* event = fCast<MEvent>(iterator->next());
        if (!event)
            continue;
        // One locked event cancels the whole split.
        if (event->getFlags() & MEvent::kOthersLocked)
            return -1;
        MContext* context = findContextFor(event);
        if (!context)
            continue;
        if (zeroCross)
            event->getSnapTime(context, &time);
        builder.splitEvent(event, context, time);
    }
    builder.commitWithAction(&action, meditText::split.getText());
    return 1;
}

int32_t MEventViewer::glueEvents(GAction& action, bool query)
{
    if (query)
        return -1;
    auto* point = fCast<UPoint>(action.getObject("Point"));
    auto* glued = fCast<MEvent>(action.getObject("Object"));
    MContext* context = getContext();
    if (!point || !glued || !context)
        return 1;
    const double time = eventViewerSplitSecondsAtX(getTimeScale(), point->x);
    const double gluedEnd = context->getEndSeconds(glued);
    const int32_t value = glued->getVerticalValue();

    // The partner: the next event of the same value right behind the glued one, else the one whose
    // edge lies nearest after the click.
    MEvent* partner = nullptr;
    double best = DBL_MAX;
    FRef<MAccessor> accessor = fAdopt(createAccessor(0, nullptr));
    while (MEvent* other = accessor ? accessor->getNext() : nullptr) {
        if (other == glued || other->getVerticalValue() != value)
            continue;
        const double start = context->getStartSeconds(other);
        const double end = context->getEndSeconds(other);
        if (start >= gluedEnd && !partner) {
            partner = other;
            break;
        }
        if (end >= time && end - time < best) {
            partner = other;
            best = end - time;
        }
        if (start >= time && start - time < best) {
            partner = other;
            best = start - time;
        }
    }
    if (!partner)
        return 1;
    MEvent* joined = glued->glue(context, partner);
    if (!joined)
        return 1;
    auto* replace = new MReplaceCommand(context->getNode(), glued, joined);
    replace->addRemoved(partner);
    MCommandBuilder builder(getEvent(), nullptr, false);
    builder.addCommand(replace);
    builder.commitWithAction(&action, meditText::glue.getText());
    return 1;
}

int32_t MEventViewer::moveToFrontOrBack(GAction& action, bool front, bool query)
{
    if (!hasViewerFlag(kValueOrdered))
        return 0;
    if (query)
        return hasEventsFor(true, nullptr) ? 1 : 0;
    MContext* context = getContext();
    GSelection* selection = getSelection();
    if (!context || !selection)
        return 1;

    // Ordered as the view draws them: by value, then priority, then start.
    std::vector<MEvent*> ordered;
    ordered.reserve(50);
    {
        std::unique_ptr<CmIterator> iterator(selection->createIterator());
        while (iterator && !iterator->isDone()) {
            auto* event = fCast<MEvent>(iterator->next());
            if (event && !(event->getFlags() & MEvent::kOthersLocked) && findContextFor(event) == context)
                ordered.push_back(event);
        }
    }
    const std::vector<MEvent*> list = stackTops(std::move(ordered), *context);
    if (list.empty())
        return 1;

    MDataNode* node = context->getNode();
    MCommandBuilder builder(getEvent(), nullptr, false);
    std::vector<MEvent*> beneath;
    auto listed = [&](MEvent* event) {
        return std::find(list.begin(), list.end(), event) != list.end() ||
               std::find(beneath.begin(), beneath.end(), event) != beneath.end();
    };
    for (MEvent* event : list) {
        if (front) {
            builder.addCommand(new MPriorityCommand(event, node, node->nextEventId()));
            continue;
        }
        const int32_t priority = -node->nextEventId();
        FRef<MAccessor> accessor = fAdopt(createAccessor(0, context));
        MEvent* below = accessor ? findEventBelow(*accessor, *context, event, kStackTolerance, listed) : nullptr;
        if (below)
            beneath.push_back(below);
        builder.addCommand(new MPriorityCommand(event, node, priority));
    }
    builder.commitWithAction(&action, (front ? meditText::toFront : meditText::moveToBack).getText());
    if (!front)
        reselect(*selection, beneath, false); // repeating the command walks down the stack
    return 1;
}
