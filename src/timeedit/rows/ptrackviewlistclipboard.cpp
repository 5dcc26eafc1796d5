// Cutting, copying, pasting, duplicating and repeating the event area's objects, giving shared
// copies content of their own and moving the selection to the cursor; each edit is one undo step.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/msetnodecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/pparamdialog.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselectionmovecommand.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"

namespace {

UTranslatableString toRealCopiesText("Convert to Real Copies");

using Op = PTrackViewList::AreaOperation;

bool trackViewListClipboardTrackLocked(const PTrackView* row)
{
    return row && row->getTrack() && row->getTrack()->hasEditLock();
}

bool hasObjects(GSelection* selection)
{
    return selection && selection->getKind() == GSelection::kObjectKind && !selection->isEmpty();
}

double trackViewListClipboardSnapOffsetSeconds(const MContext& context, const MEvent& event)
{
    return context.eventTimeToSeconds(&event, event.getSnapOffset()) - context.getStartSeconds(&event);
}

bool holdsMaterial(const MTransferMatrix* matrix)
{
    return matrix && (matrix->countTracks() > 0 || matrix->countEntries() > 0);
}

// Gathers the removal through the context's own edit methods where it has them.
bool gatherRemoval(MCommandBuilder& builder, MContext* context, MEvent* event)
{
    if (MEventEditMethods* methods = context->getEditMethods())
        return methods->removeEvent(builder, context, event);
    return builder.removeEvent(event, context, false);
}

} // namespace

int32_t PTrackViewList::runClipboardOperation(AreaOperation operation, GAction* action, bool query)
{
    if (!action)
        return 0;
    switch (operation) {
    case Op::DeleteObjects: return deleteObjects(action, query);
    case Op::CutObjects: return cutObjects(action, query);
    case Op::CopyObjects: return copyObjects(action, query);
    case Op::DuplicateObjects: return duplicateObjects(action, query);
    case Op::RepeatObjects: return repeatObjects(action, query);
    case Op::ToRealCopies: return convertToRealCopies(action, query);
    case Op::MoveToCursor: return moveToCursor(action, query);
    case Op::Paste: return paste(action, false, query, false);
    case Op::PasteTime: return paste(action, true, query, false);
    case Op::PasteAtOrigin: return paste(action, false, query, true);
    case Op::PasteTimeAtOrigin: return paste(action, true, query, true);
    default: return 0;
    }
}

std::vector<PTrackViewList::RowObject> PTrackViewList::collectSelectedObjects()
{
    std::vector<RowObject> found;
    GSelection* selection = getSelection();
    if (!selection || selection->isEmpty())
        return found;
    for (int32_t i = 0; i < countRows(); ++i) {
        PTrackView* row = getRowAt(i);
        MContext* context = row ? row->getContext() : nullptr;
        if (!context || trackViewListClipboardTrackLocked(row))
            continue;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row->createAccessor(0, context));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr)
            if (selection->contains(event))
                found.push_back({event, context, i});
    }
    return found;
}

bool PTrackViewList::askRepeat(int32_t& count, bool& sharedCopies)
{
    return PParamDialog::runRepeatDialog(count, sharedCopies);
}

int32_t PTrackViewList::deleteObjects(GAction* action, bool query)
{
    GSelection* selection = getSelection();
    if (!selection || countRows() == 0)
        return -1;
    PTimeSnapper* snapper = getSnapper();
    MCommandBuilder builder(getRoot(), nullptr, snapper && snapper->isShuffle());
    if (CmObject* object = action->getObject("Object")) {
        // One object a tool named, whatever is selected.
        if (query)
            return -1;
        auto* event = fCast<MEvent>(object);
        if (!event || !event->isEditable())
            return -1;
        selection->remove(event);
        PTrackView* row = findTrackViewForEvent(event);
        MContext* context = row ? row->getContext() : nullptr;
        if (!context || trackViewListClipboardTrackLocked(row))
            return -1;
        gatherRemoval(builder, context, event);
        builder.commitWithAction(action, meditText::deleteEvents.getText());
        return 1;
    }
    const std::vector<RowObject> objects = collectSelectedObjects();
    for (const RowObject& entry : objects) {
        if (!gatherRemoval(builder, entry.context, entry.event))
            continue;
        if (query)
            return 1;
    }
    if (query || builder.isEmpty())
        return -1;
    for (const RowObject& entry : objects)
        selection->remove(entry.event);
    builder.commitWithAction(action, meditText::deleteEvents.getText());
    return 1;
}

int32_t PTrackViewList::cutObjects(GAction* action, bool query)
{
    if (!hasObjects(getSelection()))
        return -1;
    if (!query)
        (void)copyObjects(action, false);
    return deleteObjects(action, query);
}

int32_t PTrackViewList::copyObjects(GAction*, bool query)
{
    GSelection* selection = getSelection();
    if (!hasObjects(selection))
        return -1;
    if (query)
        return 1;
    // A selection of nothing copyable leaves the clipboard as it was.
    FRef<MTransferMatrix> matrix = fAdopt(createObjectTransfer(selection, false));
    if (!holdsMaterial(matrix.get()))
        return -1;
    UClipboard& clipboard = UClipboard::instance();
    clipboard.removeAll();
    clipboard.addObject(matrix.get());
    return 1;
}

int32_t PTrackViewList::duplicateObjects(GAction* action, bool query)
{
    GSelection* selection = getSelection();
    if (!hasObjects(selection))
        return -1;
    if (query)
        return 1;
    FRef<MTransferMatrix> matrix = fAdopt(createObjectTransfer(selection, false));
    if (!holdsMaterial(matrix.get()))
        return -1;
    // The copies become the selection.
    selection->removeAll();
    const double at = matrix->getOrigin() + matrix->getLength();
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    const bool inserted = insertTransferMatrix(*matrix, at, macro.get(), 0, kKeepPriorities, nullptr);
    macro->executeWithActionIfNotEmpty(action, meditText::duplicate.getText(), getRoot());
    if (inserted)
        if (PTimeScale* scale = getTimeScale()) {
            URect visible;
            const double x = scale->timeToX(TTime(TTimeDomain::seconds(), at));
            if (getVisibleRect(visible))
                makePointVisible(UPoint(int32_t(x) + 20, visible.top));
        }
    return 1;
}

int32_t PTrackViewList::repeatObjects(GAction*, bool query)
{
    GSelection* selection = getSelection();
    if (!hasObjects(selection))
        return -1;
    if (query)
        return 1;
    int32_t count = 0;
    bool shared = false;
    if (!askRepeat(count, shared) || count < 1)
        return -1;
    count = std::min(count, PParamDialog::kMaxRepeatCount);
    FRef<MTransferMatrix> matrix = fAdopt(createObjectTransfer(selection, shared));
    if (!holdsMaterial(matrix.get()))
        return -1;
    selection->removeAll();
    if (repeatTransferMatrix(*matrix, count, shared))
        if (PTimeScale* scale = getTimeScale()) {
            const double end = matrix->getOrigin() + matrix->getLength() * (1 + count);
            URect visible;
            if (getVisibleRect(visible))
                makePointVisible(UPoint(int32_t(scale->timeToX(TTime(TTimeDomain::seconds(), end))) + 20, visible.top));
        }
    return 1;
}

bool PTrackViewList::repeatTransferMatrix(MTransferMatrix& matrix, int32_t count, bool sharedCopies)
{
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    const uint32_t flags = uint32_t(kKeepPriorities) | (sharedCopies ? uint32_t(kLightCopies) : 0u);
    double at = matrix.getOrigin() + matrix.getLength();
    for (int32_t i = 0; i < count; ++i) {
        if (!insertTransferMatrix(matrix, at, macro.get(), 0, flags, nullptr))
            break;
        at += matrix.getLength();
    }
    if (macro->isEmpty())
        return false;
    macro->executeIfNotEmpty(meditText::repeat.getText(), getRoot());
    return true;
}

int32_t PTrackViewList::convertToRealCopies(GAction* action, bool query)
{
    GSelection* selection = getSelection();
    if (!selection || countRows() == 0)
        return -1;
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    // Locks are not looked at: the objects keep their place and size, only their content parts.
    for (int32_t i = 0; i < countRows(); ++i) {
        PTrackView* row = getRowAt(i);
        MContext* context = row ? row->getContext() : nullptr;
        if (!context)
            continue;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row->createAccessor(0, context));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
            MDataNode* node = event->getNode();
            if (!node || node->getUsers().getCount() < 2 || !selection->contains(event))
                continue;
            if (query)
                return 1;
            auto* own = static_cast<MDataNode*>(node->clone());
            if (own)
                macro->addCommand(new MSetNodeCommand(event, event->getParentNode(), own));
        }
    }
    if (query)
        return 0;
    macro->executeWithActionIfNotEmpty(action, toRealCopiesText.getText(), getRoot());
    return 1;
}

int32_t PTrackViewList::moveToCursor(GAction* action, bool query)
{
    GSelection* selection = getSelection();
    if (!selection || countRows() == 0 || (query && selection->isEmpty()))
        return -1;
    PTimeEditController* controller = getTimeEditController();
    const double cursor = controller ? controller->getCursorTime().getSeconds() : 0.0;

    std::vector<RowObject> moving;
    double earliestStart = 0.0;
    double earliestTarget = 0.0;
    for (const RowObject& entry : collectSelectedObjects()) {
        if (entry.event->getFlags() & MEvent::kPositionLocked)
            continue;
        const double snap = trackViewListClipboardSnapOffsetSeconds(*entry.context, *entry.event);
        const double start = entry.context->getStartSeconds(entry.event);
        if (start + snap == cursor)
            continue;
        if (query)
            return 1;
        if (moving.empty() || start < earliestStart) {
            earliestStart = start;
            earliestTarget = std::max(cursor - snap, 0.0);
        }
        moving.push_back(entry);
    }
    if (moving.empty())
        return -1;

    // The earliest object's snap point lands on the cursor; the others keep their distances.
    MCommandBuilder builder(getRoot(), nullptr, false);
    std::vector<EventInContext> moves;
    for (const RowObject& entry : moving)
        moves.push_back({entry.event, entry.context});
    addMovesKeepingDistances(builder, moves, earliestStart, earliestTarget);
    builder.commitWithAction(action, meditText::moveEvents.getText());
    return 1;
}

int32_t PTrackViewList::paste(GAction* action, bool pasteTime, bool query, bool atOrigin)
{
    UClipboard& clipboard = UClipboard::instance();
    const int32_t count = clipboard.countObjects();
    if (query) {
        for (int32_t j = 0; j < count; ++j) {
            CmObject* entry = clipboard.getObject(UDataPackage::kObject, j, nullptr, nullptr);
            if (!entry)
                continue;
            if (entry->isKindOf<MTransferMatrix>())
                return 1;
            if (atOrigin)
                continue;
            for (int32_t i = 0; i < countRows(); ++i) {
                PTrackView* row = getRowAt(i);
                if (row && row->getContext() && !trackViewListClipboardTrackLocked(row) && row->getContext()->acceptsObject(entry))
                    return 1;
            }
            if (MTrackEvent::canCreateTrackFor(entry, 0))
                return 1;
        }
        return -1;
    }

    auto* range = fCast<PRangeSelection>(getSelection());
    double time = 0.0;
    if (!atOrigin) {
        PTimeEditController* controller = getTimeEditController();
        time = range ? range->getStart().getSeconds() : controller ? controller->getCursorTime().getSeconds() : 0.0;
    }
    uint32_t flags = atOrigin ? 0u : uint32_t(kAlignSnapPoint);
    if (pasteTime)
        flags |= kInsertTime;

    FRef<MMacroCommand> main = fAdopt(new MMacroCommand);
    double total = -1.0;
    double first = 0.0;
    for (int32_t j = 0; j < count; ++j) {
        CmObject* entry = clipboard.getObject(UDataPackage::kObject, j, nullptr, nullptr);
        if (!entry)
            continue;
        FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
        if (auto* matrix = fCast<MTransferMatrix>(entry)) {
            total = std::max(total, matrix->getLength());
            if (atOrigin)
                time = matrix->getOrigin();
            int32_t rowOffset = 0;
            if (range && !atOrigin && matrix->countTracks() > 0)
                rowOffset = range->firstRow() - matrix->getFirstTrackIndex();
            if (!insertTransferMatrix(*matrix, time, macro.get(), rowOffset, flags, &first))
                return -1; // nothing of a stopped paste is performed
        } else {
            if (!entry->isKindOf<FShared>())
                continue;
            FRef<MTransferMatrix> single = fAdopt(new MTransferMatrix);
            single->addEntry(std::make_unique<MTransferEntry>(entry, 0.0));
            const int32_t rowOffset = j + (range ? range->firstRow() : 0);
            (void)insertTransferMatrix(*single, time, macro.get(), rowOffset, flags, &first);
            total = std::max(total, single->getLength());
        }
        if (!macro->isEmpty())
            main->addCommand(macro.release());
    }
    if (main->isEmpty())
        return 1;
    if (range && total > 0.0) {
        // The range covers what was pasted; its rows stay.
        auto* before = new PRangeSelection(*range);
        auto* after = new PRangeSelection(*range);
        after->setTimes(TTime(TTimeDomain::seconds(), first), TTime(TTimeDomain::seconds(), first + total));
        main->addCommand(new PRangeSelectionMoveCommand(getRoot(), before, after));
    }
    main->executeWithActionIfNotEmpty(action, meditText::paste.getText(), getRoot());
    return 1;
}
