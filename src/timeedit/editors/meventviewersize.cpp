// The event viewer's sizing and nudging: a dragged edge becomes time changes of the grabbed event (and
// of the selection), nudges step the selection by one grid step, and the vertical shift moves values.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mprioritycommand.h"
#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"

namespace {

UTranslatableString sizeEventsText("Size Events");

bool is(const CmCString& text, const char* name) { return text.getText() && std::strcmp(text.getText(), name) == 0; }

// Seconds and a domain value of the same instant.
double inDomain(const TTimeDomain& domain, double seconds)
{
    return TTime(TTimeDomain::seconds(), seconds).getValueIn(domain);
}

double toSeconds(const TTimeDomain& domain, double value) { return TTime(domain, value).getSeconds(); }

// The edge times of a size drag are taken in musical time on a bars-and-beats ruler, else in seconds.
struct SizeDomain {
    const MContext* context;
    bool musical;
    double in(double seconds) const { return musical ? context->secondsToMusical(seconds) : seconds; }
    double out(double value) const { return musical ? context->musicalToSeconds(value) : value; }
};

} // namespace

int32_t MEventViewer::offsetValue(MEvent* event, MContext*, int32_t delta)
{
    return event ? event->getVerticalValue() + delta : -1;
}

int32_t MEventViewer::sizeEvents(GAction& action, bool query)
{
    if (query)
        return -1;
    GSelection* selection = getSelection();
    if (!selection)
        return 0;
    auto* newSize = fCast<URect>(action.getObject("NewSize"));
    auto* oldSize = fCast<URect>(action.getObject("OldSize"));
    auto* grabbed = fCast<MEvent>(action.getObject("Object"));
    PTimeScale* scale = getTimeScale();
    if (!newSize || !oldSize || !grabbed || !scale)
        return 0;
    MContext* grabbedContext = findContextFor(grabbed);
    if (!grabbedContext)
        return 0;
    const bool snapping = action.getInt("No Snapping") == 0;
    const int32_t mode = getSizingMode();
    const bool normal = mode == kNormalSizing;
    const bool stretch = mode == kSizingTimeStretch;

    MEditCandidateList list;
    if (action.getInt("SizeSelection") != 0)
        collectSelection(list);
    bool listed = false;
    for (int32_t i = 0; i < list.getCount() && !listed; ++i)
        listed = list.getEvent(i) == grabbed;
    if (!listed)
        list.add(grabbed, grabbedContext);

    const SizeDomain domain{grabbedContext, scale->isBarsBeatsLinear()};
    auto timeAfterDrag = [&](double seconds, int32_t dx) {
        TTime time(TTimeDomain::seconds(), 0.0);
        scale->xToTime(scale->timeToX(TTime(TTimeDomain::seconds(), seconds)) + dx, time);
        return time.getSeconds();
    };

    // The delta of one edge, cut so that no event's edge leaves its own hit range: the strictest event
    // sets the common delta. Time-stretch sizing has no limits.
    const auto withinLimits = [&](double delta, bool atEnd) {
        for (int32_t i = 0; i < list.getCount() && !stretch; ++i) {
            MEvent* event = list.getEvent(i);
            MContext* context = list.getContext(i);
            double minStart = 0.0, maxStart = 0.0, minEnd = 0.0, maxEnd = 0.0;
            if (!context || !event->getHitRange(context, normal, minStart, maxStart, minEnd, maxEnd))
                continue;
            const SizeDomain own{context, domain.musical};
            const double edge = own.in(atEnd ? context->getEndSeconds(event) : context->getStartSeconds(event));
            delta = keepEdgeWithin(delta, edge, own.in(atEnd ? minEnd : minStart), own.in(atEnd ? maxEnd : maxStart));
        }
        return delta;
    };

    double deltaStart = 0.0;
    if (newSize->left != oldSize->left) {
        const double current = grabbedContext->getStartSeconds(grabbed);
        double target = timeAfterDrag(current, newSize->left - oldSize->left);
        if (snapping)
            target = snapSeconds(target, 0, 0);
        deltaStart = domain.in(target) - domain.in(current);
        deltaStart = withinLimits(deltaStart, false);
    }

    double deltaEnd = 0.0;
    if (newSize->right != oldSize->right) {
        const bool eventSnap = snapEventTime(0.0, 0.0, 0) != -1.0;
        const double current = grabbedContext->getEndSeconds(grabbed);
        double target = timeAfterDrag(current, newSize->right - oldSize->right);
        if (snapping) {
            if (eventSnap) {
                // The viewer's own length grid, counted from the event's start.
                const double length = grabbedContext->lengthFromSeconds(
                    grabbed, target - grabbedContext->getStartSeconds(grabbed));
                const double snapped = snapEventTime(grabbed->getStart(), length, grabbed->getVerticalValue());
                target = grabbedContext->eventTimeToSeconds(grabbed, snapped);
            } else {
                target = snapSeconds(target, 0, 0);
            }
        }
        deltaEnd = domain.in(target) - domain.in(current);
        deltaEnd = withinLimits(deltaEnd, true);
    }

    if (list.getCount() == 0 || (deltaStart == 0.0 && deltaEnd == 0.0))
        return 0;

    PTimeSnapper* snapper = getSnapper();
    const bool zeroCross = snapper && snapper->isZeroCrossing() && normal && list.getCount() > 1;
    MCommandBuilder builder(getEvent(), nullptr, snapper && snapper->isShuffle());
    for (int32_t i = 0; i < list.getCount(); ++i) {
        MEvent* event = list.getEvent(i);
        MContext* context = list.getContext(i);
        if (!context)
            continue;
        const SizeDomain own{context, domain.musical};
        MEventEditMethods* methods = context->getEditMethods();
        if (deltaStart != 0.0) {
            double seconds = own.out(own.in(context->getStartSeconds(event)) + deltaStart);
            if (stretch) {
                if (methods)
                    methods->sizeStretched(event, context, builder, seconds, 0);
            } else {
                if (zeroCross)
                    event->getSnapTime(context, &seconds);
                const double start = context->fromSeconds(seconds);
                if (start != event->getStart()) {
                    if (normal)
                        builder.sizeStart(event, context, start);
                    else
                        builder.moveStart(event, context, start);
                }
            }
        }
        if (deltaEnd != 0.0) {
            double seconds = own.out(own.in(context->getEndSeconds(event)) + deltaEnd);
            if (stretch) {
                if (methods)
                    methods->sizeStretched(event, context, builder, seconds, 1);
            } else {
                if (zeroCross)
                    event->getSnapTime(context, &seconds);
                const double end = context->fromSeconds(seconds);
                if (end != context->getEndLocal(event)) {
                    if (normal)
                        builder.sizeEnd(event, context, end, nullptr);
                    else
                        builder.moveEnd(event, context, end);
                }
            }
        }
    }
    for (const char* name : {"Object", "DeltaStart", "DeltaEnd", "NewSize", "OldSize"})
        action.removeAttribute(name);
    if (stretch)
        action.setInt("Time Stretched", 1);
    builder.commitWithAction(&action, sizeEventsText.getText());
    return 1;
}

int32_t MEventViewer::nudgeSelection(GAction& action, bool query)
{
    if (query)
        return 1;
    PTimeScale* scale = getTimeScale();
    if (!scale)
        return -1;
    const TTimeDomain display = scale->getDisplayDomain();
    TTime snapLength(display, 0.0);
    if (!getSnapLength(snapLength) || snapLength.getValue() == 0.0)
        return -1;
    double step = snapLength.getValue();

    const CmCString& name = action.getName();
    const bool move = is(name, "Left") || is(name, "Right");
    const bool startEdge = is(name, "Start Left") || is(name, "Start Right");
    const bool endEdge = is(name, "End Left") || is(name, "End Right");
    if (is(name, "Top") || is(name, "Bottom")) {
        if (editFlags_ & kNoValueAxis)
            return -1;
        editSelection(is(name, "Top") ? 1 : -1, meditText::nudge.getText());
        return 1;
    }
    if (!move && !startEdge && !endEdge)
        return -1;
    if (is(name, "Left") || is(name, "Start Left") || is(name, "End Left"))
        step = -step;
    const bool sizing = startEdge || endEdge;
    if (sizing && (hasViewerFlag(kUntilNext) || getSizingMode() == kSizingTimeStretch))
        return -1;

    const bool normal = getSizingMode() == kNormalSizing;
    MEditCandidateList list;
    collectSelection(list);

    if (is(name, "Left")) {
        // Nothing may pass the start of the edited range: the step shrinks to what the earliest
        // movable event can still go.
        TTime rangeStart(display, 0.0);
        auto* unit = fCast<PEditUnitController>(getUnitController());
        const double limit = unit && unit->getRangeStart(rangeStart) ? rangeStart.getValueIn(display) : 0.0;
        for (int32_t i = 0; i < list.getCount(); ++i) {
            MEvent* event = list.getEvent(i);
            MContext* context = list.getContext(i);
            if (!context || (event->getFlags() & MEvent::kPositionLocked))
                continue;
            const double start = inDomain(display, context->getStartSeconds(event));
            if (start + step < limit) {
                step = limit - start;
                if (step >= 0.0)
                    return -1;
            }
        }
    }

    MCommandBuilder builder(getEvent(), nullptr, false);
    for (int32_t i = 0; i < list.getCount(); ++i) {
        MEvent* event = list.getEvent(i);
        MContext* context = list.getContext(i);
        if (!context)
            continue;
        const uint16_t flags = event->getFlags();
        if (move) {
            if (flags & MEvent::kPositionLocked)
                continue;
            const double seconds = std::max(toSeconds(display, inDomain(display, context->getStartSeconds(event)) + step), 0.0);
            builder.moveEvent(event, context, context->fromSeconds(seconds), false, -1);
            continue;
        }
        if (!event->canEditSize() || (!normal && (flags & MEvent::kPositionLocked)))
            continue;
        double minStart = 0.0, maxStart = 0.0, minEnd = 0.0, maxEnd = 0.0;
        if (!event->getHitRange(context, normal, minStart, maxStart, minEnd, maxEnd))
            continue;
        if (startEdge) {
            double seconds = toSeconds(display, inDomain(display, context->getStartSeconds(event)) + step);
            seconds = std::clamp(seconds, minStart, std::max(minStart, maxStart));
            const double start = context->fromSeconds(seconds);
            if (start != event->getStart()) {
                if (normal)
                    builder.sizeStart(event, context, start);
                else
                    builder.moveStart(event, context, start);
            }
        } else {
            double seconds = toSeconds(display, inDomain(display, context->getEndSeconds(event)) + step);
            seconds = std::clamp(seconds, minEnd, std::max(minEnd, maxEnd));
            const double end = context->fromSeconds(seconds);
            if (end != context->getEndLocal(event)) {
                if (normal)
                    builder.sizeEnd(event, context, end, nullptr);
                else
                    builder.moveEnd(event, context, end);
            }
        }
    }
    builder.commitWithAction(&action, meditText::nudge.getText());

    followNudge(display, step, move, startEdge);
    return 1;
}

void MEventViewer::editSelection(int32_t delta, const char* description)
{
    GSelection* selection = getSelection();
    if (delta == 0 || !selection || selection->getKind() != GSelection::kObjectKind || selection->isEmpty())
        return;
    MEditCandidateList list;
    collectSelection(list);
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    const int32_t maximum = getMaxValue();
    for (int32_t i = 0; i < list.getCount(); ++i) {
        MEvent* event = list.getEvent(i);
        MContext* context = list.getContext(i);
        if (!context)
            continue;
        const int32_t value = offsetValue(event, context, delta);
        // Values that would leave the axis stay where they are.
        if (value >= 0 && (maximum < 0 || value <= maximum))
            macro->addCommand(new MVerticalCommand(event, context->getNode(), value));
    }
    if (macro->isEmpty())
        return;
    macro->executeIfNotEmpty(description ? description : meditText::moveVertical.getText(), fCast<MRoot>(getEvent()));
    URect rect;
    if (getSelectionRect(selection, rect)) {
        rect.inset(-5);
        if (delta < 1 || (editFlags_ & kValuesDownwards))
            makePointVisible(UPoint(rect.right, rect.bottom));
        else
            makePointVisible(UPoint(rect.left, rect.top));
    }
}
