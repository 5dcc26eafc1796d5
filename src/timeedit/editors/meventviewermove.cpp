// The event viewer's moves and copies: dragging the selection to another time and value, moving it
// to the cursor, and placing copies right behind it; each edit is one undoable step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "timeedit/editors/mdistinctmovecommand.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselectionmovecommand.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"

namespace {

class EventViewerMoveCopyableTest : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override
    {
        auto* event = fCast<MEvent>(object);
        return event && event->canDuplicate();
    }
};

double secondsAtX(const PTimeScale* scale, int32_t x)
{
    TTime time;
    if (!scale || !scale->xToTime(x, time))
        return 0.0;
    return time.getSeconds();
}

// Where the snap point lies after the event's start, in seconds.
double snapOffsetSeconds(const MContext& context, const MEvent& event)
{
    return context.eventTimeToSeconds(&event, event.getSnapOffset()) - context.getStartSeconds(&event);
}

MRoot* rootOf(MEditContextOwner& owner) { return fCast<MRoot>(owner.getEvent()); }

} // namespace

int32_t MEventViewer::moveOrCopyEvents(GAction& action, bool query)
{
    auto* destination = fCast<UPoint>(action.getObject("Destination"));
    auto* origin = fCast<UPoint>(action.getObject("Origin"));
    const bool moving = action.getName().getText() && std::strcmp(action.getName().getText(), "Move") == 0;
    if (query)
        return -1;
    if (!destination || !origin)
        return 0;
    MEditCandidateList selected;
    if (!collectSelection(selected))
        return 0;
    GSelection* selection = getSelection();

    MEditCandidateList copies(MEditCandidateList::kHoldsEvents);
    if (!moving) {
        const bool light = action.getInt("LightCopy") != 0;
        copyCandidates(light ? 2 : 0, selected, copies);
        hideSelection(selection);
        selection->removeAll();
    }
    MEditCandidateList& list = moving ? selected : copies;
    if (list.getCount() == 0) {
        showSelection(selection);
        return 0;
    }

    PTimeSnapper* snapper = getSnapper();
    MCommandBuilder builder(getEvent(), nullptr, snapper && snapper->isShuffle());
    const bool distinctStarts = editFlags_ & kDistinctStarts;
    FRef<MDistinctMoveCommand> distinct;
    if (moving && distinctStarts && getContext())
        distinct = fAdopt(new MDistinctMoveCommand(getContext()->getNode()));

    // The time delta, in the events' own domain: the first event's snap point lands snapped under
    // the pointer and every other event follows by the same amount.
    double delta = 0.0;
    bool locked = false;
    for (int32_t i = 0; moving && i < list.getCount(); ++i)
        locked = locked || (list.getEvent(i)->getFlags() & MEvent::kPositionLocked);
    if (!locked && destination->x != origin->x) {
        MEvent* first = list.getEvent(0);
        MContext* context = list.getContext(0);
        const double shift = secondsAtX(getTimeScale(), destination->x) - secondsAtX(getTimeScale(), origin->x);
        const double snap = snapOffsetSeconds(*context, *first);
        const double point = snapSeconds(context->getStartSeconds(first) + snap + shift, destination->y, 0);
        delta = context->startFromSeconds(first, point - snap) - first->getStart();
    }

    // The value delta: a single event lands on the row under the pointer.
    int32_t valueDelta = 0;
    if (!(editFlags_ & kNoValueAxis) && destination->y != origin->y) {
        int32_t from = 0;
        int32_t to = 0;
        if (list.getCount() < 2)
            from = list.getEvent(0)->getVerticalValue();
        else
            yToValue(origin->y, from);
        if (yToValue(destination->y, to))
            valueDelta = to - from;
    }

    if (moving && builder.isShuffle()) {
        if (distinctStarts)
            return -1;
        const double target = secondsAtX(getTimeScale(), destination->x);
        for (int32_t c = 0; c < countContexts(); ++c) {
            MContext* context = getContextAt(c);
            CmLinkedList events;
            for (int32_t i = 0; i < list.getCount(); ++i)
                if (list.getContext(i) == context)
                    events.add(list.getEvent(i));
            if (events.getCount() > 0 &&
                !builder.moveEvents(&events, context, context->fromSeconds(target), true, valueDelta))
                return -1;
        }
        builder.commitWithAction(&action, meditText::moveEvents.getText());
        return 1;
    }

    const int32_t maximum = getMaxValue();
    for (int32_t i = 0; i < list.getCount(); ++i) {
        MEvent* event = list.getEvent(i);
        MContext* context = list.getContext(i);
        const double start = delta == 0.0 ? event->getStart() : event->getStart() + delta;
        int32_t value = -1;
        if (!(editFlags_ & kNoValueAxis)) {
            value = std::max(event->getVerticalValue() + valueDelta, 0);
            if (maximum >= 0)
                value = std::min(value, maximum);
        }
        MEvent* occupant = nullptr;
        if (distinctStarts && start != event->getStart() && findEventStartingAt(start, occupant) &&
            !selection->contains(occupant)) {
            if (distinct)
                distinct->addRemovedEvent(occupant);
            else
                builder.removeEvent(occupant, context, false);
        }
        if (!moving) {
            event->setFlag(MEvent::kPositionLocked, false); // a copy is never locked in place
            event->setStart(start);
            if (value >= 0)
                event->setVerticalValue(value);
            selectEvent(event, true);
            event->retain(); // the builder takes over a reference; the list keeps its own
            builder.insertEvent(event, context, true);
        } else if (start != event->getStart() || valueDelta != 0) {
            if (distinct)
                distinct->setMove(event, start, value);
            else if (event->getFlags() & MEvent::kPositionLocked)
                // Locked in time only: the builder passes over it, but its value may change.
                builder.addCommand(new MMoveInsideCommand(event, context->getNode(), start, event->getPriority(), value));
            else
                builder.moveEvent(event, context, start, false, value);
        }
    }

    int32_t answer = 0;
    if (!builder.isEmpty()) {
        builder.commitWithAction(&action, (moving ? meditText::moveEvents : meditText::duplicate).getText());
        answer = 1;
    } else if (distinct && !distinct->isEmpty()) {
        distinct->executeWithAction(&action, meditText::moveEvents.getText(), rootOf(*this));
        answer = 2;
    }
    if (!moving)
        showSelection(selection);
    return answer;
}

int32_t MEventViewer::moveToCursor(GAction& action, bool query)
{
    auto* selection = fCast<MEventSelection>(getSelection());
    PTimeEditController* controller = getTimeEditController();
    if ((editFlags_ & kDistinctStarts) || !selection || selection->countSelected() == 0)
        return -1;
    const double cursor = controller ? controller->getCursorTime().getSeconds() : 0.0;

    std::vector<MTimeView::EventInContext> found;
    found.reserve(10);
    double earliestStart = 0.0;
    double earliestTarget = 0.0;
    for (int32_t c = 0; c < countContexts(); ++c) {
        MContext* context = getContextAt(c);
        if (context->getTrackEvent() && context->getTrackEvent()->hasEditLock())
            continue;
        FRef<MAccessor> accessor = fAdopt(createAccessor(0, context));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
            if (!event->isSelected() || (event->getFlags() & MEvent::kPositionLocked))
                continue;
            const double snap = snapOffsetSeconds(*context, *event);
            const double start = context->getStartSeconds(event);
            if (start + snap == cursor)
                continue;
            if (query)
                return 1;
            if (found.empty() || start < earliestStart) {
                earliestStart = start;
                earliestTarget = std::max(cursor - snap, 0.0);
            }
            found.push_back({event, context});
        }
    }
    if (found.empty())
        return -1;

    MCommandBuilder builder(getEvent(), nullptr, false);
    addMovesKeepingDistances(builder, found, earliestStart, earliestTarget);
    builder.commitWithAction(&action, meditText::moveToCursor.getText());
    return 1;
}

int32_t MEventViewer::duplicateSelection(GAction& action, bool query)
{
    GSelection* selection = getSelection();
    if (editFlags_ & kDistinctStarts)
        return 0;
    if ((editFlags_ & kNoRangeEditing) && selection && selection->getKind() == GSelection::kRangeKind)
        return -1;
    if (query) {
        EventViewerMoveCopyableTest copyable;
        return hasEventsFor(true, &copyable) ? 1 : 0;
    }
    if (!selection || selection->getCount() == 0)
        return 0;
    return repeatEvents(action, 1);
}

int32_t MEventViewer::repeatSelection(GAction& action, bool query)
{
    GSelection* selection = getSelection();
    if (editFlags_ & kDistinctStarts)
        return 0;
    if ((editFlags_ & kNoRangeEditing) && selection && selection->getKind() == GSelection::kRangeKind)
        return -1;
    if (query) {
        EventViewerMoveCopyableTest copyable;
        return hasEventsFor(true, &copyable) ? 1 : 0;
    }
    if (!selection || selection->getCount() == 0)
        return 0;
    const int32_t count = askRepeatCount();
    if (count <= 0)
        return -1;
    return repeatEvents(action, count);
}

int32_t MEventViewer::askRepeatCount()
{
    return UCommonDialog::askNumber(meditText::repeatEvents.getText(), meditText::count.getText(), 1, 1, 100);
}

int32_t MEventViewer::repeatEvents(GAction& action, int32_t count)
{
    FRef<MTransferMatrix> matrix = fAdopt(createTransferMatrix(false));
    MContext* context = getContext();
    if (!matrix || !context)
        return -1;
    GSelection* selection = getSelection();
    auto* range = fCast<PRangeSelection>(selection);
    if (selection) {
        selection->setActive(false);
        hideSelection(selection);
        selection->removeAll();
        if (range)
            range->setRangeFlag(PRangeSelection::kVisible, true);
    }
    setViewerFlag(PTimeView::kSelectionShown, true);

    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    const double start = matrix->getOrigin();
    const double length = matrix->getLength();
    const double end = start + length;
    // In musical time the step is the selection's own musical length, so copies stay bar-exact
    // across tempo changes.
    const bool musical = context->getDomain().isMusical();
    const double step = musical ? context->secondsToMusical(end) - context->secondsToMusical(start) : length;
    double at = end;
    for (int32_t i = 0; i < count; ++i) {
        pasteTransferMatrix(*matrix, at, macro.get(), -1, MEditContextOwner::kPasteKeepNumbers, nullptr);
        at = musical ? context->musicalToSeconds(context->secondsToMusical(at) + step) : at + length;
    }
    if (selection)
        selection->setActive(true);
    if (macro->isEmpty())
        return 0;
    if (range) {
        auto* before = new PRangeSelection(*range);
        auto* after = new PRangeSelection(*range);
        after->setTimes(TTime(TTimeDomain::seconds(), end), TTime(TTimeDomain::seconds(), at));
        macro->addCommand(new PRangeSelectionMoveCommand(context->getEvent(), before, after));
    }
    macro->executeWithActionIfNotEmpty(&action, meditText::repeat.getText(), rootOf(*this));
    return 1;
}

MTransferMatrix* MEventViewer::createTransferMatrix(bool lockTest)
{
    return MEditContextOwner::createTransferMatrix(getSelection(), lockTest);
}

bool MEventViewer::pasteTransferMatrix(MTransferMatrix& matrix, double seconds, MMacroCommand* macro,
                                       int32_t vertical, uint32_t options, double* outStart)
{
    GSelection* selection = getSelection();
    if (selection && selection->getKind() == GSelection::kObjectKind)
        options |= MEditContextOwner::kPasteSelect;
    if (editFlags_ & kValuesDownwards)
        options |= MEditContextOwner::kPasteLowestValue;
    return MEditContextOwner::pasteTransferMatrix(matrix, seconds, macro, vertical, options, outStart, nullptr);
}
