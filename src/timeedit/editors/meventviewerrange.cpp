// The event viewer's edits of a time range selection: delete, cut, copy, crop, insert silence,
// delete and cut time, split at the range borders, and a dragged range moved or duplicated (the
// range tool taken with range drags on).
#include <cstring>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/upoint.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/meventviewerfilters.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselectionmovecommand.h"
#include "timeedit/editors/prangeselecttool.h"
#include "timeedit/editors/ptimescale.h"

namespace {

// Passes events whose value lies on a row of the range: the row is the value itself, or the
// largest value minus the value on axes that count rows from the top.
class MRangeRowFilter : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override
    {
        auto* event = fCast<MEvent>(object);
        if (!event || !range)
            return false;
        const int32_t value = event->getVerticalValue();
        return range->isRowSelected(largestValue < 0 ? value : largestValue - value);
    }
    PRangeSelection* range = nullptr; // not counted
    int32_t largestValue = -1;
};

// Accessors live only for one edit on the main thread, so one set of filters serves them all.
struct RowFilters {
    MRangeRowFilter rows;
    MEventFilterList list;
};

RowFilters& rowFilters()
{
    static RowFilters filters;
    return filters;
}

bool eventViewerRangeNamed(const CmCString& text, const char* name)
{
    return text.getText() && std::strcmp(text.getText(), name) == 0;
}

MRoot* eventViewerRangeRootOf(MEditContextOwner& owner) { return fCast<MRoot>(owner.getEvent()); }

// A range that spans no time (the selection's object count says nothing about its span).
bool spansNoTime(const PRangeSelection* range)
{
    return !range || !(range->getEnd().getSeconds() > range->getStart().getSeconds());
}

// The lowest or the highest value among the matrix's copied events; 0 without events.
int32_t outerValue(const MTransferMatrix& matrix, bool lowest)
{
    bool found = false;
    int32_t value = 0;
    for (auto* track = matrix.getFirstTrack(); track; track = fCast<MTransferTrack>(track->getNext()))
        for (MEvent* event = track->getFirstEvent(); event; event = fCast<MEvent>(event->getNext())) {
            const int32_t v = event->getVerticalValue();
            if (!found || (lowest ? v < value : v > value))
                value = v;
            found = true;
        }
    return value;
}

// The span commands, in the order of their table of edit methods.
enum SpanCommand : int32_t { kDelete, kCrop, kInsertSilence, kDeleteTime, kSplit };

UTranslatableString& titleOf(int32_t command)
{
    switch (command) {
    case kDelete: return meditText::deleteEvents;
    case kCrop: return meditText::crop;
    case kInsertSilence: return meditText::insertSilence;
    case kDeleteTime: return meditText::deleteTime;
    default: return meditText::splitRange;
    }
}

bool runEditMethod(int32_t command, MEventEditMethods& methods, MCommandBuilder& builder, MContext* context,
                   double start, double length, bool query, MAccessor* accessor)
{
    switch (command) {
    case kDelete: return methods.deleteRange(builder, context, start, length, query, accessor, false);
    case kCrop: return methods.cropRange(builder, context, start, length, query, accessor);
    case kInsertSilence: return methods.insertSilence(builder, context, start, length, query, false, accessor);
    case kDeleteTime: return methods.deleteTime(builder, context, start, length, query, false, accessor);
    default: return methods.splitRange(builder, context, start, length, query, false, accessor);
    }
}

} // namespace

bool MEventViewer::restrictToRangeRows(MAccessor* accessor)
{
    auto* range = fCast<PRangeSelection>(getSelection());
    if (!accessor || !range || (editFlags_ & kNoValueAxis))
        return false;
    RowFilters& filters = rowFilters();
    filters.rows.range = range;
    filters.rows.largestValue = -1;
    // Rows count from the top: on an axis whose values grow upwards the top row is the largest value.
    if (!(editFlags_ & kValuesDownwards)) {
        const int32_t maximum = getMaxValue();
        if (maximum < 0)
            return true;
        filters.rows.largestValue = maximum;
    }
    CmObjectPredicate* existing = accessor->getFilter();
    if (!existing || existing == &filters.list) {
        accessor->setFilter(&filters.rows);
        return true;
    }
    filters.list.clear();
    filters.list.add(existing);
    filters.list.add(&filters.rows);
    accessor->setFilter(&filters.list);
    return true;
}

int32_t MEventViewer::handleRangeEdit(GAction& action, bool query)
{
    const CmCString& name = action.getName();
    static constexpr const char* kRangeCommands[] = {"Delete",    "Cut",      "Copy",        "Crop Range", "InsertSilence",
                                                     "Delete Time", "Cut Time", "Split Range", "Move",       "Duplicate"};
    bool known = false;
    for (const char* command : kRangeCommands)
        known = known || eventViewerRangeNamed(name, command);
    if (!known || (eventViewerRangeNamed(name, "Duplicate") && !action.getObject("Destination")))
        return 0;
    if (editFlags_ & kNoRangeEditing)
        return -1;
    if (eventViewerRangeNamed(name, "Delete"))
        return deleteRange(action, query);
    if (eventViewerRangeNamed(name, "Cut"))
        return cutRange(action, query);
    if (eventViewerRangeNamed(name, "Copy"))
        return copyRange(action, query);
    if (eventViewerRangeNamed(name, "Crop Range"))
        return cropRange(action, query);
    if (eventViewerRangeNamed(name, "InsertSilence"))
        return insertSilence(action, query);
    if (eventViewerRangeNamed(name, "Delete Time"))
        return deleteTime(action, query);
    if (eventViewerRangeNamed(name, "Cut Time"))
        return cutTime(action, query);
    if (eventViewerRangeNamed(name, "Split Range"))
        return splitRange(action, query);
    return moveRange(action, query);
}

int32_t MEventViewer::runSpanCommand(GAction& action, bool query, int32_t command, const char* title)
{
    auto* range = fCast<PRangeSelection>(getSelection());
    if (spansNoTime(range))
        return 0;
    const double start = range->getStart().getSeconds();
    const double length = range->getEnd().getSeconds() - start;
    MCommandBuilder builder(getEvent(), nullptr, false);
    for (int32_t c = 0; c < countContexts(); ++c) {
        MContext* context = getContextAt(c);
        MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
        if (!methods)
            continue;
        MAccessor* accessor = createAccessor(0, context); // the edit method takes it over
        restrictToRangeRows(accessor);
        const bool changes = runEditMethod(command, *methods, builder, context, start, length, query, accessor);
        if (query)
            return changes ? 1 : 0;
    }
    if (query || builder.isEmpty())
        return 0;
    if (command == kDelete)
        range->setEnd(range->getStart());
    builder.commitWithAction(&action, title ? title : titleOf(command).getText());
    return 1;
}

int32_t MEventViewer::deleteRange(GAction& action, bool query) { return runSpanCommand(action, query, kDelete); }
int32_t MEventViewer::cropRange(GAction& action, bool query) { return runSpanCommand(action, query, kCrop); }
int32_t MEventViewer::insertSilence(GAction& action, bool query)
{
    return runSpanCommand(action, query, kInsertSilence);
}
int32_t MEventViewer::deleteTime(GAction& action, bool query) { return runSpanCommand(action, query, kDeleteTime); }
int32_t MEventViewer::splitRange(GAction& action, bool query) { return runSpanCommand(action, query, kSplit); }

int32_t MEventViewer::copyRange(GAction&, bool query)
{
    if (spansNoTime(fCast<PRangeSelection>(getSelection())))
        return -1;
    if (query)
        return 1;
    if (FRef<MTransferMatrix> matrix = fAdopt(createTransferMatrix(false))) {
        UClipboard& clipboard = UClipboard::instance();
        clipboard.removeAll();
        clipboard.addObject(matrix.get());
    }
    return 1;
}

int32_t MEventViewer::cutRange(GAction& action, bool query)
{
    const int32_t copied = copyRange(action, query);
    if (query || copied != 1)
        return copied;
    // The copy is no undo step; the delete is.
    return runSpanCommand(action, false, kDelete, meditText::cut.getText());
}

int32_t MEventViewer::cutTime(GAction& action, bool query)
{
    const int32_t copied = copyRange(action, query);
    if (query || copied != 1)
        return copied;
    return runSpanCommand(action, false, kDeleteTime, meditText::cutTime.getText());
}

int32_t MEventViewer::moveRange(GAction& action, bool)
{
    auto* range = fCast<PRangeSelection>(getSelection());
    if (spansNoTime(range))
        return 0;
    auto* origin = fCast<UPoint>(action.getObject("Origin"));
    auto* destination = fCast<UPoint>(action.getObject("Destination"));
    const bool moving = eventViewerRangeNamed(action.getName(), "Move");
    if (!origin || !destination)
        return -1;
    const double rangeStart = range->getStart().getSeconds();
    const double rangeEnd = range->getEnd().getSeconds();

    int32_t valueDelta = 0;
    if (!(editFlags_ & kNoValueAxis)) {
        int32_t from = 0;
        int32_t to = 0;
        if (yToValue(destination->y, to) && yToValue(origin->y, from))
            valueDelta = to - from;
    }
    TTime target;
    PTimeScale* scale = getTimeScale();
    if (!scale || !scale->xToTime(destination->x, target))
        return -1;
    snapTime(target, destination->y, nullptr, 0);
    const double delta = target.getSeconds() - rangeStart;
    const bool shiftHeld = UController::get() && (UController::get()->getModifiers() & 1);
    action.removeAttribute("Origin");
    action.removeAttribute("Destination");

    FRef<MTransferMatrix> matrix = fAdopt(createTransferMatrix(moving));
    if (!matrix)
        return 1;
    // The paste puts the highest copied value (the lowest on downward axes) on its target, so the
    // target is chosen to move every event by the same rows as the range.
    int32_t vertical = -1;
    if (valueDelta != 0)
        vertical = outerValue(*matrix, (editFlags_ & kValuesDownwards) != 0) + valueDelta;
    FRef<MMacroCommand> paste = fAdopt(new MMacroCommand);
    if (!pasteTransferMatrix(*matrix, matrix->getOrigin() + delta, paste.get(), vertical,
                             MEditContextOwner::kPasteKeepNumbers, nullptr))
        return -1; // nothing deleted or moved

    FRef<MMacroCommand> outer = fAdopt(new MMacroCommand);
    if (moving) {
        FRef<MMacroCommand> removal = fAdopt(new MMacroCommand);
        {
            MCommandBuilder builder(getEvent(), removal.get(), false);
            for (int32_t c = 0; c < countContexts(); ++c) {
                MContext* context = getContextAt(c);
                MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
                if (!methods)
                    continue;
                MAccessor* accessor = createAccessor(0, context);
                restrictToRangeRows(accessor);
                static_cast<void>(methods->deleteRange(builder, context, rangeStart, rangeEnd - rangeStart, false,
                                                       accessor, true));
            }
        }
        if (!removal->isEmpty())
            outer->addCommand(removal.release());
    }
    if (!shiftHeld) {
        FRef<MMacroCommand> overlaps;
        for (int32_t c = 0; c < countContexts(); ++c) {
            MContext* context = getContextAt(c);
            MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
            if (!methods || !methods->deleteOverlaps())
                continue;
            if (!overlaps)
                overlaps = fAdopt(new MMacroCommand);
            overlaps->addCommand(new MRemoveOverlapsPostCommand(context, rangeStart, rangeEnd - rangeStart));
        }
        if (overlaps)
            outer->addCommand(overlaps.release());
    }
    outer->addCommand(paste.release());

    auto* before = new PRangeSelection(*range);
    auto* after = new PRangeSelection(*range);
    after->setTimes(TTime(TTimeDomain::seconds(), rangeStart + delta), TTime(TTimeDomain::seconds(), rangeEnd + delta));
    if (valueDelta != 0)
        after->shiftRows((editFlags_ & kValuesDownwards) ? valueDelta : -valueDelta, true);
    MContext* context = getContext();
    outer->addCommand(new PRangeSelectionMoveCommand(context ? context->getEvent() : getEvent(), before, after));
    outer->executeWithActionIfNotEmpty(&action, (moving ? meditText::moveRange : meditText::duplicateRange).getText(),
                                       eventViewerRangeRootOf(*this));
    return 1;
}

GSelection* MEventViewer::setTool(GTool* tool)
{
    GSelection* answer = MTimeView::setTool(tool);
    if (auto* range = fCast<PRangeSelectTool>(getTool()); range && !(editFlags_ & kNoRangeEditing))
        range->setFlag(PRangeSelectTool::kDragMode, true);
    return answer;
}
