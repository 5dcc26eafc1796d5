// PTrackViewList's message handler: named messages of other windows and the dispatch of edit commands
// by category, name and selection kind, with the rows' share of a command joined as one undo step.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/pcolorcontroller.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/tgtransport.h"
#include "transport/ttimeobject.h"
#include "transport/ttransportdevice.h"

namespace {

using TrackViewListCommandsOp = PTrackViewList::AreaOperation;

bool trackViewListCommandsNamed(const CmCString& text, const char* name)
{
    return text.getText() && std::strcmp(text.getText(), name) == 0;
}

struct EditEntry {
    const char* name;
    TrackViewListCommandsOp operation;
};

// Tried first, whatever the selection, in this order.
constexpr EditEntry kAnySelection[] = {
    {"Select All", TrackViewListCommandsOp::SelectAll},
    {"Select None", TrackViewListCommandsOp::SelectNone},
    {"Open", TrackViewListCommandsOp::OpenEditor},
    {"Select in Loop", TrackViewListCommandsOp::SelectInLoop},
    {"Select All on Tracks", TrackViewListCommandsOp::SelectAllOnTracks},
    {"Paste", TrackViewListCommandsOp::Paste},
    {"Paste Time", TrackViewListCommandsOp::PasteTime},
    {"Paste at Origin", TrackViewListCommandsOp::PasteAtOrigin},
    {"Paste Time at Origin", TrackViewListCommandsOp::PasteTimeAtOrigin},
    {"Split", TrackViewListCommandsOp::Split},
    {"Glue", TrackViewListCommandsOp::Glue},
    {"Insert", TrackViewListCommandsOp::Insert},
    {"Mute Objects", TrackViewListCommandsOp::MuteObjects},
    {"Unmute Objects", TrackViewListCommandsOp::UnmuteObjects},
    {"Mute/Unmute Objects", TrackViewListCommandsOp::ToggleMuteObjects},
    {"Group", TrackViewListCommandsOp::Group},
    {"Ungroup", TrackViewListCommandsOp::Ungroup},
    {"Lock", TrackViewListCommandsOp::Lock},
    {"Unlock", TrackViewListCommandsOp::Unlock},
    {"Split At Cursor", TrackViewListCommandsOp::SplitAtCursor},
    {"Split Loop", TrackViewListCommandsOp::SplitLoop},
    {"Fill Loop", TrackViewListCommandsOp::FillLoop},
    {"Delete Time", TrackViewListCommandsOp::DeleteTime},
    {"Insert Silence", TrackViewListCommandsOp::InsertSilence},
};

constexpr EditEntry kTrackViewListCommandsRangeSelection[] = {
    {"Move", TrackViewListCommandsOp::MoveRange},       {"Duplicate", TrackViewListCommandsOp::DuplicateRange}, {"Delete", TrackViewListCommandsOp::DeleteRange},
    {"Cut", TrackViewListCommandsOp::CutRange},         {"Cut Time", TrackViewListCommandsOp::CutTime},         {"Copy", TrackViewListCommandsOp::CopyRange},
    {"Repeat", TrackViewListCommandsOp::RepeatRange},   {"Split Range", TrackViewListCommandsOp::SplitRange},   {"Crop Range", TrackViewListCommandsOp::CropRange},
};

constexpr EditEntry kObjectSelection[] = {
    {"Move", TrackViewListCommandsOp::MoveObjects},
    {"Duplicate", TrackViewListCommandsOp::DuplicateObjects},
    {"Move to Cursor", TrackViewListCommandsOp::MoveToCursor},
    {"Size", TrackViewListCommandsOp::SizeObjects},
    {"Delete", TrackViewListCommandsOp::DeleteObjects},
    {"AddToOpenEditor", TrackViewListCommandsOp::AddToOpenEditor},
    {"Cut", TrackViewListCommandsOp::CutObjects},
    {"Copy", TrackViewListCommandsOp::CopyObjects},
    {"To Real Copy", TrackViewListCommandsOp::ToRealCopies},
    {"Repeat", TrackViewListCommandsOp::RepeatObjects},
    {"Move to Front", TrackViewListCommandsOp::MoveToFront},
    {"Move to Back", TrackViewListCommandsOp::MoveToBack},
};

template <size_t N>
bool trackViewListCommandsLookUp(const EditEntry (&table)[N], const CmCString& name, TrackViewListCommandsOp& out)
{
    for (const EditEntry& entry : table)
        if (trackViewListCommandsNamed(name, entry.name)) {
            out = entry.operation;
            return true;
        }
    return false;
}

// The project window's snapper modes that snap to events; only these nudge a range's edges.
bool snapsToEvents(PTimeSnapper* snapper)
{
    UValue* mode = snapper ? snapper->getModeValue() : nullptr;
    if (!mode)
        return false;
    const int32_t value = mode->getValue();
    return value == 1 || value == 5 || value == 6;
}

} // namespace

bool PTrackViewList::findEditOperation(const GAction& action, uint32_t selectionKind, AreaOperation& out)
{
    const CmCString& name = action.getName();
    if (trackViewListCommandsLookUp(kAnySelection, name, out))
        return true;
    const bool range = selectionKind == GSelection::kRangeKind;
    if (range ? !trackViewListCommandsLookUp(kTrackViewListCommandsRangeSelection, name, out) : !trackViewListCommandsLookUp(kObjectSelection, name, out))
        return false;
    // A duplicate carrying a destination is a copy drag: it moves copies.
    if (trackViewListCommandsNamed(name, "Duplicate") && action.getObject("Destination"))
        out = range ? TrackViewListCommandsOp::MoveRange : TrackViewListCommandsOp::MoveObjects;
    return true;
}

int32_t PTrackViewList::runAreaOperation(AreaOperation operation, GAction* action, bool query, CmObject* subject)
{
    if (const int32_t answer = runSelectOperation(operation, action, query, subject))
        return answer;
    using Group = int32_t (PTrackViewList::*)(AreaOperation, GAction*, bool);
    for (const Group group : {&PTrackViewList::runClipboardOperation, &PTrackViewList::runSizingOperation,
                              &PTrackViewList::runRangeOperation, &PTrackViewList::runSplitOperation,
                              &PTrackViewList::runObjectOperation, &PTrackViewList::runDragOperation,
                              &PTrackViewList::runTrackOperation})
        if (const int32_t answer = (this->*group)(operation, action, query))
            return answer;
    return 0;
}

int32_t PTrackViewList::handleMessage(FMessage& message)
{
    if (message.isName("Select Objects")) {
        CmObject* list = message.getObject("List");
        if (!list)
            return -1;
        (void)runAreaOperation(TrackViewListCommandsOp::SelectObjects, nullptr, false, list);
        return 1;
    }
    if (message.isName("Record Snap")) {
        auto* time = fCast<TTimeObject>(message.getObject("Time"));
        if (!time)
            return -1;
        if (PTimeScale* scale = getTimeScale()) {
            TTime snapped = time->getTime();
            (void)scale->snapToSnapValue(snapped, message.getInt("Mode"));
            time->setTime(snapped);
        }
        return 1;
    }
    if (message.isName("Project Activate")) {
        if (!leftLocator_ && !rightLocator_)
            attachLocators();
        return 2;
    }
    if (message.isName("Project Deactivate")) {
        detachLocators();
        return 2;
    }
    if (message.isName("Get Object Times")) {
        auto* event = fCast<MEvent>(message.getObject("Object"));
        PTrackView* row = event ? findTrackViewForEvent(event) : nullptr;
        return row ? row->handleMessage(message) : 0;
    }
    if (message.isName("Selection Changed")) {
        CmObject* model = message.getObject("Model");
        if (model && model == getRoot() && message.getObject("Initiator") != this)
            selectAtPosition(getCursorX(), false);
    } else if (message.isName("Zoom Vertical")) {
        PTrackList* list = getTrackList();
        return list ? list->handleMessage(message) : 0;
    } else if (message.isName("Prepare Move")) {
        return 1;
    }
    if (!message.isId(kActionExecute) && !message.isId(kActionQueryState))
        return MTimeView::handleMessage(message);
    return handleCommand(message, fCast<GAction>(message.getObject("Action")), message.isId(kActionQueryState));
}

int32_t PTrackViewList::handleCommand(FMessage& message, GAction* action, bool query)
{
    if (!action || trackViewListCommandsNamed(action->getCategory(), "Range") || trackViewListCommandsNamed(action->getCategory(), "Transport"))
        return MTimeView::handleMessage(message);
    const CmCString& category = action->getCategory();
    const CmCString& name = action->getName();

    if (trackViewListCommandsNamed(category, "Edit")) {
        if (trackViewListCommandsNamed(name, "Solo") || trackViewListCommandsNamed(name, "Mute") || trackViewListCommandsNamed(name, "Record Enable")) {
            PTrackList* list = getTrackList();
            return list ? list->handleMessage(message) : 0;
        }
        GSelection* selection = getSelection();
        if (!selection)
            return -1;
        // Delete with nothing selected removes the selected tracks instead; a range's count is
        // that of the objects it collected, so a range always deletes its content.
        if (trackViewListCommandsNamed(name, "Delete") && !query && selection->getKind() != GSelection::kRangeKind &&
            selection->isEmpty() && !action->getObject("Object")) {
            (void)runAreaOperation(TrackViewListCommandsOp::RemoveSelectedTracks, action, false, nullptr);
            return 1;
        }
        AreaOperation operation{};
        if (findEditOperation(*action, selection->getKind(), operation))
            if (const int32_t answer = runAreaOperation(operation, action, query, nullptr))
                return answer;
        if (const int32_t answer = MTimeView::handleMessage(message))
            return answer;
    } else if (trackViewListCommandsNamed(category, "Color")) {
        // Only the project's own event colours colour the area's objects.
        PColorController* colors = PColorController::get();
        CmObject* set = action->getObject("ColorSet");
        if (trackViewListCommandsNamed(name, "Apply") && set && colors && getRoot() && set == colors->getEventColors(getRoot()))
            (void)runAreaOperation(TrackViewListCommandsOp::ColorizeObjects, action, query, nullptr);
    } else if (trackViewListCommandsNamed(category, "Nudge")) {
        GSelection* selection = getSelection();
        if (!selection)
            return -1;
        if (selection->getKind() != GSelection::kRangeKind)
            return runAreaOperation(TrackViewListCommandsOp::NudgeObjects, action, query, nullptr);
        if (snapsToEvents(getSnapper()) && (trackViewListCommandsNamed(name, "Left") || trackViewListCommandsNamed(name, "Right")))
            return runAreaOperation(TrackViewListCommandsOp::NudgeRange, action, query, nullptr);
        return MTimeView::handleMessage(message);
    } else if (trackViewListCommandsNamed(category, "Navigate")) {
        GSelection* selection = getSelection();
        if (selection && selection->getKind() == GSelection::kRangeKind)
            return MTimeView::handleMessage(message);
        (void)runAreaOperation(TrackViewListCommandsOp::Navigate, action, query, nullptr);
        return 1;
    }

    if (commandHandler_)
        if (const int32_t answer = commandHandler_(*action, query))
            return answer;
    return dispatchToRows(message, *action, query);
}

int32_t PTrackViewList::dispatchToRows(FMessage& message, GAction& action, bool query)
{
    if (countRows() == 0)
        return MTimeView::handleMessage(message);
    GSelection* selection = getSelection();
    auto* range = fCast<PRangeSelection>(selection);
    int32_t first = 0;
    int32_t last = -1;
    if (range) {
        if (range->getStart().getSeconds() == range->getEnd().getSeconds() && trackViewListCommandsNamed(action.getName(), "Play Selection Range")) {
            if (query)
                return 1;
            if (TGTransport* transport = TGTransport::get()) {
                // A start still queued counts as running, so a second press stops it.
                if (transport->getRequestedState() == TGTransport::kRunning) {
                    (void)transport->stop();
                } else {
                    (void)transport->locate(range->getStart());
                    (void)transport->start();
                }
            }
            return 1;
        }
        first = range->firstRow();
        last = range->lastRow();
    }
    const int32_t end = last < 0 ? countRows() - 1 : std::min(last, countRows() - 1);

    if (query) {
        if (selection && selection->getKind() == GSelection::kObjectKind && selection->isEmpty())
            return 0;
        for (int32_t i = std::max(first, 0); i <= end; ++i) {
            if (range && !range->isRowSelected(i))
                continue;
            if (const int32_t answer = getRowAt(i)->handleMessage(message))
                return answer;
        }
        return MTimeView::handleMessage(message);
    }

    // Each row that prepares its share leaves it in a duplicate, which joins the action as a
    // sub-action; the whole command is then performed as one undo step.
    FRef<GAction> share = FRef<GAction>::adopt(action.duplicate());
    int32_t added = 0;
    for (int32_t i = std::max(first, 0); i <= end; ++i) {
        FMessage toRow(kActionExecute);
        (void)toRow.setObject("Action", share.get(), false);
        const int32_t answer = getRowAt(i)->handleMessage(toRow);
        if (answer == 1 || answer == -1)
            return answer;
        if (answer == 2 && share->hasTarget()) {
            action.addSubAction(share.release());
            ++added;
            share = FRef<GAction>::adopt(action.duplicate());
        }
    }
    if (added == 0)
        return MTimeView::handleMessage(message);
    action.setTitle(UTranslator::get().translate(action.getName().getText()));
    GEditController* controller = getEditController();
    GActionProcessorBase* processor = controller ? controller->getActionProcessor() : nullptr;
    if (processor)
        processor->perform(&action);
    else
        (void)action.perform();
    return 1;
}
