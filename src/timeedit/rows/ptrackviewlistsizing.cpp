// Sizing and nudging the event area's objects and ranges: a dragged edge or one snap step changes the
// starts or ends of the selection in the sizing mode of the object tool, as one undo step.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"

namespace {

UTranslatableString trackViewListSizingSizeEventsText("Size Events");

using TrackViewListSizingOp = PTrackViewList::AreaOperation;

bool trackViewListSizingIs(const CmCString& text, const char* name) { return text.getText() && std::strcmp(text.getText(), name) == 0; }

bool trackViewListSizingShiftHeld()
{
    UController* controller = UController::get();
    return controller && (controller->getModifiers() & 1);
}

double inDisplay(const TTimeDomain& display, double seconds)
{
    return TTime(TTimeDomain::seconds(), seconds).getValueIn(display);
}

double fromDisplay(const TTimeDomain& display, double value) { return TTime(display, value).getSeconds(); }

// One overlap removal per row gathers that row's changed objects, where its edit methods ask for it.
class RowOverlaps {
public:
    explicit RowOverlaps(MCommandBuilder& builder) : builder_(builder) {}
    void add(int32_t row, MContext* context, MEvent* event)
    {
        MEventEditMethods* methods = context->getEditMethods();
        if (!methods || !methods->deleteOverlaps())
            return;
        if (row != row_ || !current_) {
            row_ = row;
            current_ = new MRemoveOverlapsPostCommand(context, event);
            builder_.addPostCommand(current_);
        } else {
            current_->addEvent(event);
        }
    }

private:
    MCommandBuilder& builder_;
    int32_t row_ = -1;
    MRemoveOverlapsPostCommand* current_ = nullptr;
};

} // namespace

int32_t PTrackViewList::runSizingOperation(AreaOperation operation, GAction* action, bool query)
{
    if (!action)
        return 0;
    switch (operation) {
    case TrackViewListSizingOp::SizeObjects: return sizeObjects(action, query);
    case TrackViewListSizingOp::NudgeObjects: return nudgeObjects(action, query);
    case TrackViewListSizingOp::NudgeRange: return nudgeRange(action, query);
    default: return 0;
    }
}

int32_t PTrackViewList::sizeObjects(GAction* action, bool query)
{
    if (query)
        return -1; // a drag's command is carried out, never offered
    GSelection* selection = getSelection();
    auto* newSize = fCast<URect>(action->getObject("NewSize"));
    auto* oldSize = fCast<URect>(action->getObject("OldSize"));
    auto* grabbed = fCast<MEvent>(action->getObject("Object"));
    PTimeScale* scale = getTimeScale();
    if (!selection || countRows() == 0 || !newSize || !oldSize || !grabbed || !scale)
        return -1;
    PTrackView* grabbedRow = findTrackViewForEvent(grabbed);
    MContext* grabbedContext = grabbedRow ? grabbedRow->getContext() : nullptr;
    MTrackEvent* grabbedTrack = grabbedRow ? grabbedRow->getTrack() : nullptr;
    if (!grabbedContext || !grabbedTrack || grabbedTrack->hasEditLock())
        return -1;
    const int32_t mode = getSizingMode();
    const bool normal = mode == kNormalSizing;
    const bool stretch = mode == kSizingTimeStretch;
    if (!normal && (grabbedTrack->getFlags() & MEvent::kPositionLocked))
        return -1;
    const bool snapping = action->getInt("No Snapping") == 0;

    // The sized set, row by row: no point events; the selection when asked, the given objects and
    // the grabbed one.
    CmContainer* additional = fCast<CmContainer>(action->getObject("Additional Objects"));
    const bool withSelection = action->getInt("SizeSelection") != 0;
    std::vector<RowObject> sized;
    for (int32_t i = 0; i < countRows(); ++i) {
        PTrackView* row = getRowAt(i);
        MContext* context = row ? row->getContext() : nullptr;
        if (!context || !row->getTrack() || row->getTrack()->hasEditLock())
            continue;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row->createAccessor(0, context));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
            if (event->isPointEvent())
                continue;
            if (event == grabbed || (withSelection && selection->contains(event)) ||
                (additional && additional->containsObject(event)))
                sized.push_back({event, context, i});
        }
    }
    PTimeSnapper* snapper = getSnapper();
    const bool zeroCross = snapping && snapper && snapper->isZeroCrossing() && sized.size() <= 1;

    // Snapped as on the grabbed object's row.
    URect rowRect;
    const int32_t rowTop = getTrackRect(grabbedTrack, rowRect) ? rowRect.top : 0;
    auto timeAfterDrag = [&](double seconds, int32_t dx) {
        TTime time(TTimeDomain::seconds(), 0.0);
        scale->xToTime(scale->timeToX(TTime(TTimeDomain::seconds(), seconds)) + dx, time);
        TTime snapped(TTimeDomain::seconds(), time.getSeconds());
        if (snapping)
            (void)snapTime(snapped, rowTop, grabbed, 0);
        return snapped.getSeconds();
    };
    // The strictest object sets the common delta; locked rows are left out of the limits.
    auto withinLimits = [&](double delta, bool atEnd) {
        if (stretch)
            return delta;
        for (const RowObject& entry : sized) {
            const MTrackEvent* track = entry.context->getTrackEvent();
            const uint16_t trackFlags = track ? track->getFlags() : 0;
            if (atEnd && (trackFlags & (normal ? MEvent::kSizeLocked : MEvent::kPositionLocked)))
                continue;
            double minStart = 0.0, maxStart = 0.0, minEnd = 0.0, maxEnd = 0.0;
            if (!entry.event->getHitRange(entry.context, normal, minStart, maxStart, minEnd, maxEnd))
                continue;
            const double edge =
                atEnd ? entry.context->getEndSeconds(entry.event) : entry.context->getStartSeconds(entry.event);
            delta = keepEdgeWithin(delta, edge, atEnd ? minEnd : minStart, atEnd ? maxEnd : maxStart);
        }
        return delta;
    };

    double deltaStart = 0.0;
    if (newSize->left != oldSize->left) {
        const double start = grabbedContext->getStartSeconds(grabbed);
        deltaStart = withinLimits(timeAfterDrag(start, newSize->left - oldSize->left) - start, false);
    }
    double deltaEnd = 0.0;
    if (newSize->right != oldSize->right) {
        const double end = grabbedContext->getEndSeconds(grabbed);
        deltaEnd = withinLimits(timeAfterDrag(end, newSize->right - oldSize->right) - end, true);
    }

    MCommandBuilder builder(getRoot(), nullptr, snapper && snapper->isShuffle());
    RowOverlaps overlaps(builder);
    const bool keepOverlaps = trackViewListSizingShiftHeld();
    for (const RowObject& entry : sized) {
        MEvent* event = entry.event;
        MContext* context = entry.context;
        const uint16_t flags = event->getFlags();
        if ((flags & MEvent::kSizeLocked) || (mode == kSizingMovesContents && (flags & MEvent::kPositionLocked)))
            continue;
        MEventEditMethods* methods = context->getEditMethods();
        bool changed = false;
        if (deltaStart != 0.0) {
            double seconds = context->getStartSeconds(event) + deltaStart;
            if (stretch) {
                changed = methods && methods->sizeStretched(event, context, builder, seconds, 0);
            } else {
                if (zeroCross && normal)
                    event->getSnapTime(context, &seconds);
                const double start = context->fromSeconds(seconds);
                if (start != event->getStart()) {
                    normal ? builder.sizeStart(event, context, start) : builder.moveStart(event, context, start);
                    changed = true;
                }
            }
        }
        if (deltaEnd != 0.0) {
            double seconds = context->getEndSeconds(event) + deltaEnd;
            if (stretch) {
                changed = (methods && methods->sizeStretched(event, context, builder, seconds, 1)) || changed;
            } else {
                if (zeroCross && normal)
                    event->getSnapTime(context, &seconds);
                const double end = context->fromSeconds(seconds);
                if (end != context->getEndLocal(event)) {
                    normal ? builder.sizeEnd(event, context, end, nullptr) : builder.moveEnd(event, context, end);
                    changed = true;
                }
            }
        }
        if (changed && !keepOverlaps)
            overlaps.add(entry.row, context, event);
    }
    for (const char* name : {"Object", "DeltaStart", "DeltaEnd", "NewSize", "OldSize"})
        action->removeAttribute(name);
    if (stretch)
        action->setInt("Time Stretched", 1);
    if (!builder.isEmpty())
        builder.commitWithAction(action, trackViewListSizingSizeEventsText.getText());
    return 1;
}

int32_t PTrackViewList::nudgeObjects(GAction* action, bool query)
{
    PTimeScale* scale = getTimeScale();
    if (countRows() == 0 || !scale)
        return -1;
    double step = scale->getSnapLength();
    if (step == 0.0)
        return -1;
    if (query)
        return 1;
    const CmCString& name = action->getName();
    const bool move = trackViewListSizingIs(name, "Left") || trackViewListSizingIs(name, "Right");
    const bool startEdge = trackViewListSizingIs(name, "Start Left") || trackViewListSizingIs(name, "Start Right");
    const bool endEdge = trackViewListSizingIs(name, "End Left") || trackViewListSizingIs(name, "End Right");
    if (!move && !startEdge && !endEdge)
        return -1;
    if (trackViewListSizingIs(name, "Left") || trackViewListSizingIs(name, "Start Left") || trackViewListSizingIs(name, "End Left"))
        step = -step;
    if (!move && getSizingMode() == kSizingTimeStretch)
        return -1;
    const bool normal = getSizingMode() == kNormalSizing;
    const TTimeDomain display = scale->getDisplayDomain();
    const std::vector<RowObject> objects = collectSelectedObjects();

    if (trackViewListSizingIs(name, "Left")) {
        // Nothing passes 0: the step shrinks to what the earliest movable object can still go.
        for (const RowObject& entry : objects) {
            if (entry.event->getFlags() & MEvent::kPositionLocked)
                continue;
            const double seconds = entry.context->getStartSeconds(entry.event);
            if (seconds <= 0.0)
                return -1;
            const double start = inDisplay(display, seconds);
            if (start + step < 0.0) {
                step = -start;
                if (step >= 0.0)
                    return -1;
            }
        }
    }

    MCommandBuilder builder(getRoot(), nullptr, false);
    RowOverlaps overlaps(builder);
    const bool keepOverlaps = trackViewListSizingShiftHeld();
    for (const RowObject& entry : objects) {
        MEvent* event = entry.event;
        MContext* context = entry.context;
        const uint16_t flags = event->getFlags();
        bool changed = false;
        if (move) {
            if (flags & MEvent::kPositionLocked)
                continue;
            const double seconds =
                std::max(fromDisplay(display, inDisplay(display, context->getStartSeconds(event)) + step), 0.0);
            builder.moveEvent(event, context, context->startFromSeconds(event, seconds), false, -1);
            changed = true;
        } else {
            if (event->isPointEvent() || !event->canEditSize() || (!normal && (flags & MEvent::kPositionLocked)))
                continue;
            double minStart = 0.0, maxStart = 0.0, minEnd = 0.0, maxEnd = 0.0;
            if (!event->getHitRange(context, normal, minStart, maxStart, minEnd, maxEnd))
                continue;
            if (startEdge) {
                double seconds = fromDisplay(display, inDisplay(display, context->getStartSeconds(event)) + step);
                seconds = std::clamp(seconds, minStart, std::max(minStart, maxStart));
                const double start = context->fromSeconds(seconds);
                if (start != event->getStart()) {
                    normal ? builder.sizeStart(event, context, start) : builder.moveStart(event, context, start);
                    changed = true;
                }
            } else {
                double seconds = fromDisplay(display, inDisplay(display, context->getEndSeconds(event)) + step);
                seconds = std::clamp(seconds, minEnd, std::max(minEnd, maxEnd));
                const double end = context->fromSeconds(seconds);
                if (end != context->getEndLocal(event)) {
                    normal ? builder.sizeEnd(event, context, end, nullptr) : builder.moveEnd(event, context, end);
                    changed = true;
                }
            }
        }
        if (changed && !keepOverlaps)
            overlaps.add(entry.row, context, event);
    }
    if (!builder.isEmpty())
        builder.commitWithAction(action, meditText::nudge.getText());

    followNudge(display, step, move, startEdge);
    return 1;
}

int32_t PTrackViewList::nudgeRange(GAction* action, bool query)
{
    auto* range = fCast<PRangeSelection>(getSelection());
    if (!range || countRows() == 0)
        return 0;
    if (query)
        return 1;
    const bool right = trackViewListSizingIs(action->getName(), "Right");
    const double start = range->getStart().getSeconds();
    const int32_t first = range->firstRow();
    PTrackView* row = first >= 0 && first < countRows() ? getRowAt(first) : nullptr;
    MContext* context = row ? row->getContext() : nullptr;

    // The nearest object edge after (right) or before (left) the range's start on its first row.
    bool found = false;
    double target = 0.0;
    if (context) {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row->createAccessor(0, context));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
            const double from = context->getStartSeconds(event);
            const double to = context->getEndSeconds(event);
            if (right) {
                // Objects come in start order: one starting past the best target ends the walk.
                if (found && from > start && from >= target)
                    break;
                for (const double edge : {from, to})
                    if (edge > start && (!found || edge < target)) {
                        target = edge;
                        found = true;
                    }
            } else {
                for (const double edge : {from, to})
                    if (edge < start && edge > target)
                        target = edge;
            }
        }
    }
    if (right && !found)
        return 1;
    const double delta = target - start;
    if (delta == 0.0)
        return 1;

    URect before;
    const bool hadRect = getRangeRect(before);
    bool wasDeferred = false;
    deferDrawing(wasDeferred);
    (void)range->setTimes(TTime(TTimeDomain::seconds(), start + delta),
                          TTime(TTimeDomain::seconds(), range->getEnd().getSeconds() + delta));
    URect after;
    if (getRangeRect(after)) {
        if (hadRect)
            (void)after.join(before);
        after.left -= 2;
        after.right += 2;
        (void)invalidate(after);
    }
    endDeferral(wasDeferred);
    return 1;
}
