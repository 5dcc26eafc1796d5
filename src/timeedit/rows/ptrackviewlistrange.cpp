// Operations on the event area's range selection (move, duplicate, delete, cut, copy, repeat, crop)
// and on whole transfer matrices (fill loop, insert).
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselectionmovecommand.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/tgtransport.h"
#include "transport/ttimeobject.h"

namespace {

using TrackViewListRangeOp = PTrackViewList::AreaOperation;

UTranslatableString repeatRangeText("Repeat Range");
UTranslatableString cropRangeText("Crop Range");
UTranslatableString fillLoopText("Fill Loop");
UTranslatableString insertText("Insert");

TTime trackViewListRangeSeconds(double value) { return TTime(TTimeDomain::seconds(), value); }

PRangeSelection* currentRange(PTrackViewList& list) { return fCast<PRangeSelection>(list.getSelection()); }

bool isSpan(const PRangeSelection* range) { return range && range->getState() == PRangeSelection::kRange; }

// A span or a point: the selection's count is that of the objects it collected, not its state.
bool hasRange(const PRangeSelection* range) { return range && range->getState() != PRangeSelection::kEmpty; }

bool trackViewListRangeNamed(const CmCString& text, const char* name)
{
    return text.getText() && std::strcmp(text.getText(), name) == 0;
}

// An editable row of the range: its track is not edit-locked and it has a context.
struct RangeRow {
    PTrackView* view = nullptr;
    MContext* context = nullptr;
    MEventEditMethods* methods = nullptr;
};

std::vector<RangeRow> editableRows(PTrackViewList& list, const PRangeSelection& range)
{
    std::vector<RangeRow> rows;
    const int32_t last = std::min(range.lastRow(), list.countRows() - 1);
    for (int32_t i = std::max(range.firstRow(), 0); i <= last; ++i) {
        if (!range.isRowSelected(i))
            continue;
        PTrackView* view = list.getRowAt(i);
        MTrackEvent* track = view ? view->getTrack() : nullptr;
        MContext* context = view ? view->getContext() : nullptr;
        MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
        if (!methods || (track && track->hasEditLock()))
            continue;
        rows.push_back({view, context, methods});
    }
    return rows;
}

bool inShuffleMode(PTrackViewList& list)
{
    PTimeSnapper* snapper = list.getSnapper();
    return snapper && snapper->isShuffle();
}

// Puts the range where a step left it; the move command does the same for a window that shows it,
// and undo puts it back there.
void placeRange(PRangeSelection& range, const PRangeSelection& state)
{
    range.copyFrom(state);
    range.changed(1);
}

// Removes the range's content. With a macro it only gathers into it; without one it is the step
// "Delete", which leaves the range as a point at its start. Force spares only position-locked
// events (the clearing for a move).
int32_t deleteRangeContent(PTrackViewList& list, GAction* action, bool query, bool force, MMacroCommand* macro)
{
    PRangeSelection* range = currentRange(list);
    if (list.countRows() == 0 || !isSpan(range))
        return -1;
    const double start = range->getStart().getSeconds();
    const double length = range->getEnd().getSeconds() - start;
    MCommandBuilder builder(list.getRoot(), macro, inShuffleMode(list));
    const std::vector<RangeRow> rows = editableRows(list, *range);
    if (query) {
        for (const RangeRow& row : rows)
            if (row.methods->deleteRange(builder, row.context, start, length, true,
                                         row.view->createAccessor(0, row.context), force))
                return 1;
        return -1;
    }
    for (const RangeRow& row : rows)
        (void)row.methods->deleteRange(builder, row.context, start, length, false, nullptr, force);
    if (macro || builder.isEmpty())
        return 1;
    auto* after = new PRangeSelection(*range);
    (void)after->setEnd(after->getStart());
    FRef<PRangeSelection> target = fAdopt(new PRangeSelection(*after));
    builder.addCommand(new PRangeSelectionMoveCommand(list.getRoot(), new PRangeSelection(*range), after));
    (void)builder.commitWithAction(action, meditText::deleteEvents.getText());
    placeRange(*range, *target);
    return 1;
}

// Overlap removals for the moved range's new place, or null.
MMacroCommand* rangeOverlapRemovals(PTrackViewList& list, const PRangeSelection& range, double delta,
                                    int32_t rowDelta)
{
    if (list.countRows() == 0 || range.getState() != PRangeSelection::kRange || inShuffleMode(list))
        return nullptr;
    const double start = range.getStart().getSeconds() + delta;
    const double length = range.getEnd().getSeconds() - range.getStart().getSeconds();
    MMacroCommand* macro = nullptr;
    const int32_t last = std::min(range.lastRow() + rowDelta, list.countRows() - 1);
    for (int32_t i = std::max(range.firstRow() + rowDelta, 0); i <= last; ++i) {
        PTrackView* view = list.getRowAt(i);
        MTrackEvent* track = view ? view->getTrack() : nullptr;
        MContext* context = view ? view->getContext() : nullptr;
        MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
        if (!methods || !range.isRowSelected(i - rowDelta) || (track && (track->hasEditLock() || track->isFolderTrack())))
            continue;
        if (!methods->deleteOverlaps())
            continue;
        if (!macro)
            macro = new MMacroCommand;
        macro->addCommand(new MRemoveOverlapsPostCommand(context, start, length));
    }
    return macro;
}

// A range dragged with the range tool: its content moved (or copied) by the drag's time and rows.
int32_t moveRange(PTrackViewList& list, GAction* action, bool query)
{
    if (query)
        return -1;
    PRangeSelection* range = currentRange(list);
    auto* origin = action ? fCast<UPoint>(action->getObject("Origin")) : nullptr;
    auto* destination = action ? fCast<UPoint>(action->getObject("Destination")) : nullptr;
    PTimeScale* scale = list.getTimeScale();
    if (!origin || !destination || !range || !scale)
        return -1;
    const bool moving = trackViewListRangeNamed(action->getName(), "Move");

    // Below the last row the material goes onto one new row past it.
    const int32_t fromRow = list.getRowIndexAt(origin->y);
    int32_t toRow = list.getRowIndexAt(destination->y);
    if (toRow < 0 && destination->y >= 0)
        toRow = list.countRows();
    toRow = std::min(toRow, list.countRows());
    const int32_t rowDelta = fromRow < 0 || toRow < 0 ? 0 : toRow - fromRow;
    TTime target = trackViewListRangeSeconds(0.0);
    if (!scale->xToTime(destination->x, target))
        return -1;
    (void)list.snapTime(target, destination->y, nullptr, 0);
    const double delta = target.getSeconds() - range->getStart().getSeconds();
    const bool keepOverlaps = UController::get() && (UController::get()->getModifiers() & 1);
    action->removeAttribute("Origin");
    action->removeAttribute("Destination");

    FRef<MTransferMatrix> matrix = fAdopt(list.createRangeTransfer(range, moving));
    if (!matrix)
        return 1;
    FRef<MMacroCommand> insertion = fAdopt(new MMacroCommand);
    if (!list.insertTransferMatrix(*matrix, matrix->getOrigin() + delta, insertion.get(), rowDelta,
                                   PTrackViewList::kKeepPriorities, nullptr))
        return -1; // nothing removed yet: the project is as it was

    FRef<MMacroCommand> step = fAdopt(new MMacroCommand);
    if (moving) {
        FRef<MMacroCommand> removal = fAdopt(new MMacroCommand);
        (void)deleteRangeContent(list, action, false, true, removal.get());
        if (!removal->isEmpty())
            step->addCommand(removal.release());
    }
    if (!keepOverlaps)
        if (MMacroCommand* overlaps = rangeOverlapRemovals(list, *range, delta, rowDelta))
            step->addCommand(overlaps);
    step->addCommand(insertion.release());

    const double start = matrix->getOrigin();
    auto* before = new PRangeSelection(*range);
    (void)before->setTimes(trackViewListRangeSeconds(start), trackViewListRangeSeconds(start + matrix->getLength()));
    auto* after = new PRangeSelection(*before);
    (void)after->setTimes(trackViewListRangeSeconds(start + delta), trackViewListRangeSeconds(start + matrix->getLength() + delta));
    (void)after->shiftRows(rowDelta, false);
    FRef<PRangeSelection> placed = fAdopt(new PRangeSelection(*after));
    step->addCommand(new PRangeSelectionMoveCommand(list.getRoot(), before, after));
    step->executeWithActionIfNotEmpty(action, (moving ? meditText::moveRange : meditText::duplicateRange).getText(),
                                      list.getRoot());
    placeRange(*range, *placed);
    return 1;
}

// Puts the matrix on the clipboard in place of what it held.
void toClipboard(MTransferMatrix& matrix)
{
    UClipboard& clipboard = UClipboard::instance();
    clipboard.removeAll();
    clipboard.addObject(&matrix);
}

int32_t copyRange(PTrackViewList& list, bool query)
{
    PRangeSelection* range = currentRange(list);
    if (!hasRange(range))
        return -1;
    if (query)
        return 1;
    if (FRef<MTransferMatrix> matrix = fAdopt(list.createRangeTransfer(range, false)))
        toClipboard(*matrix);
    return 1;
}

int32_t cutRange(PTrackViewList& list, GAction* action, bool query, bool time)
{
    PRangeSelection* range = currentRange(list);
    if (!hasRange(range))
        return -1;
    auto removal = [&](bool asQuery) {
        return time ? list.runSplitOperation(TrackViewListRangeOp::DeleteTime, action, asQuery)
                    : deleteRangeContent(list, action, asQuery, false, nullptr);
    };
    if (query)
        return removal(true);
    if (FRef<MTransferMatrix> matrix = fAdopt(list.createRangeTransfer(range, false)))
        toClipboard(*matrix);
    return removal(false);
}

// A copy of the range's content right after the range, which moves onto the copy.
int32_t duplicateRange(PTrackViewList& list, GAction* action, bool query)
{
    PRangeSelection* range = currentRange(list);
    if (!hasRange(range))
        return -1;
    if (query)
        return 1;
    FRef<MTransferMatrix> matrix = fAdopt(list.createRangeTransfer(range, false));
    if (!matrix)
        return 1;
    const double start = matrix->getOrigin();
    const double length = matrix->getLength();
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    if (!list.insertTransferMatrix(*matrix, start + length, macro.get(), 0, PTrackViewList::kKeepPriorities, nullptr))
        return -1;
    if (macro->isEmpty())
        return 1;
    auto* before = new PRangeSelection(*range);
    (void)before->setTimes(trackViewListRangeSeconds(start), trackViewListRangeSeconds(start + length));
    auto* after = new PRangeSelection(*range);
    (void)after->setTimes(trackViewListRangeSeconds(start + length), trackViewListRangeSeconds(start + 2 * length));
    FRef<PRangeSelection> placed = fAdopt(new PRangeSelection(*after));
    macro->addCommand(new PRangeSelectionMoveCommand(list.getRoot(), before, after));
    macro->executeWithActionIfNotEmpty(action, meditText::duplicate.getText(), list.getRoot());
    placeRange(*range, *placed);
    return 1;
}

// Copies of the range's content one after another behind it, as one step.
int32_t repeatRange(PTrackViewList& list, GAction* action, bool query)
{
    PRangeSelection* range = currentRange(list);
    if (!hasRange(range))
        return -1;
    if (query)
        return 1;
    const int32_t count = UCommonDialog::askNumber(repeatRangeText.getText(), meditText::count.getText(), 1, 1, 100);
    if (count <= 0)
        return -1;
    FRef<MTransferMatrix> matrix = fAdopt(list.createRangeTransfer(range, false));
    if (!matrix || !(matrix->getLength() > 0.0))
        return -1;
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    for (int32_t i = 1; i <= count; ++i)
        if (!list.insertTransferMatrix(*matrix, matrix->getOrigin() + i * matrix->getLength(), macro.get(), 0, 0,
                                       nullptr))
            return -1;
    macro->executeWithActionIfNotEmpty(action, meditText::repeat.getText(), list.getRoot());
    return 1;
}

// Cuts what crosses the range's edges back to the range on its editable rows.
int32_t cropRange(PTrackViewList& list, GAction* action, bool query)
{
    PRangeSelection* range = currentRange(list);
    if (list.countRows() == 0 || !isSpan(range))
        return -1;
    const double start = range->getStart().getSeconds();
    const double length = range->getEnd().getSeconds() - start;
    MCommandBuilder builder(list.getRoot(), nullptr, false);
    for (const RangeRow& row : editableRows(list, *range)) {
        const bool crops = row.methods->cropRange(builder, row.context, start, length, query,
                                                  row.view->createAccessor(0, row.context));
        if (query && crops)
            return 1;
    }
    if (query)
        return -1;
    (void)builder.commitWithAction(action, cropRangeText.getText());
    return 1;
}

// Fills the loop between the locators with copies of the selection's content, after clearing it
// on the rows that receive material.
int32_t fillLoop(PTrackViewList& list, GAction* action, bool query)
{
    GSelection* selection = list.getSelection();
    TGTransport* transport = TGTransport::get();
    if (list.countRows() == 0 || !selection || !transport)
        return -1;
    const double left = transport->getLeftLocator().getSeconds();
    const double right = transport->getRightLocator().getSeconds();
    if (!(left < right))
        return -1;
    auto* range = fCast<PRangeSelection>(selection);
    if (query)
        return (range ? hasRange(range) : !selection->isEmpty()) ? 1 : -1;
    FRef<MTransferMatrix> matrix =
        fAdopt(range ? list.createRangeTransfer(range, false) : list.createObjectTransfer(selection, false));
    if (!matrix)
        return -1;
    if (matrix->countTracks() == 0 && matrix->countEntries() == 0)
        return 0;
    // A matrix without length would be placed at the same time for ever.
    if (!(matrix->getLength() > 0.0))
        return -1;

    MCommandBuilder builder(list.getRoot(), nullptr, false);
    for (auto* entry = matrix->getFirstTrack(); entry; entry = fCast<MTransferTrack>(entry->getNext())) {
        if (entry->countEvents() == 0)
            continue;
        PTrackView* view = list.getRowAt(entry->getRowIndex());
        MTrackEvent* track = view ? view->getTrack() : nullptr;
        MContext* context = view ? view->getContext() : nullptr;
        MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
        if (!methods || (track && track->hasEditLock()))
            continue;
        (void)methods->deleteRange(builder, context, left, right - left, false, view->createAccessor(0, context),
                                   false);
    }
    // Copies end to end from the left locator; the last is cut at the right one. Counting the
    // copies keeps the places free of summed rounding.
    const double length = matrix->getLength();
    for (int64_t copy = 0;; ++copy) {
        const double at = left + double(copy) * length;
        if (!(at < right))
            break;
        const bool last = at + length > right;
        if (last)
            matrix->setLength(right - at);
        if (!list.insertTransferMatrix(*matrix, at, builder.getMacro(), 0, 0, nullptr) || last)
            break;
    }
    (void)builder.commitWithAction(action, fillLoopText.getText());
    return 1;
}

// Inserts the matrix an action carries at its time and row, or at the range or the cursor.
int32_t insertTransfer(PTrackViewList& list, GAction* action, bool query, bool replace)
{
    if (query)
        return 1;
    auto* matrix = action ? fCast<MTransferMatrix>(action->getObject("Transfer")) : nullptr;
    if (!matrix)
        return 0;
    GSelection* selection = list.getSelection();
    auto* range = fCast<PRangeSelection>(selection);
    int32_t row = 0;
    if (action->getInt("SelectedTrack") && list.countRows() > 0) {
        if (hasRange(range)) {
            row = range->firstRow();
            if (MTransferTrack* first = matrix->getFirstTrack())
                row -= first->getRowIndex();
        } else {
            for (int32_t i = 0; i < list.countRows(); ++i)
                if (PTrackView* view = list.getRowAt(i); view && view->getTrack() && view->getTrack()->isSelected()) {
                    row = i;
                    break;
                }
        }
    } else if (action->getInt("NewTracks")) {
        row = list.countRows();
    } else {
        row = action->getInt("DestTrack");
    }
    uint32_t flags = 0;
    double time = 0.0;
    if (auto* given = fCast<TTimeObject>(action->getObject("Time"))) {
        time = given->getTime().getSeconds();
    } else {
        if (range)
            time = range->getStart().getSeconds();
        else if (PTimeEditController* controller = list.getTimeEditController())
            time = controller->getCursorTime().getSeconds();
        flags |= PTrackViewList::kAlignSnapPoint;
    }
    if (action->getInt("OneTrack"))
        flags |= PTrackViewList::kOneRow;
    if (replace)
        flags |= PTrackViewList::kInsertTime;
    if (selection && selection->getKind() == GSelection::kObjectKind && !selection->isEmpty()) {
        (void)list.hideSelection(selection);
        selection->removeAll();
    }
    MCommandBuilder builder(list.getRoot(), nullptr, false);
    if (!list.insertTransferMatrix(*matrix, time, builder.getMacro(), row, flags, nullptr))
        return 0;
    (void)builder.commitWithAction(action, insertText.getText());
    return 1;
}

} // namespace

int32_t PTrackViewList::runRangeOperation(AreaOperation operation, GAction* action, bool query)
{
    switch (operation) {
    case TrackViewListRangeOp::MoveRange: return moveRange(*this, action, query);
    case TrackViewListRangeOp::DuplicateRange: return duplicateRange(*this, action, query);
    case TrackViewListRangeOp::DeleteRange: return deleteRangeContent(*this, action, query, false, nullptr);
    case TrackViewListRangeOp::CutRange: return cutRange(*this, action, query, false);
    case TrackViewListRangeOp::CutTime: return cutRange(*this, action, query, true);
    case TrackViewListRangeOp::CopyRange: return copyRange(*this, query);
    case TrackViewListRangeOp::RepeatRange: return repeatRange(*this, action, query);
    case TrackViewListRangeOp::CropRange: return cropRange(*this, action, query);
    case TrackViewListRangeOp::FillLoop: return fillLoop(*this, action, query);
    case TrackViewListRangeOp::Insert: return insertTransfer(*this, action, query, false);
    default: return 0;
    }
}
