// Grouping, locking, layering, muting and colouring the event area's objects, and opening their
// editors; each change is one undo step.
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcolorcommand.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmutecommand.h"
#include "engine/commands/mprioritycommand.h"
#include "engine/commands/mvgroupcreatecommand.h"
#include "engine/commands/mvgroupremovecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "timeedit/editors/pparamdialog.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "frame/gui/core/uctrler.h"
#include "timeedit/editors/pparamdialog.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"

namespace {

using TrackViewListObjectsOp = PTrackViewList::AreaOperation;

UTranslatableString createGroupText("Create Group");
UTranslatableString removeGroupText("Remove Group");
UTranslatableString lockEventsText("Lock Events");
UTranslatableString unlockEventsText("Unlock Events");
UTranslatableString toFrontText("To Front");
UTranslatableString moveToBackText("Move to Back");
UTranslatableString trackViewListObjectsColorizeEventsText("Colorize Events");

// Events carrying this flag stay out of new groups.
constexpr uint16_t kNotGroupable = 0x0200;
// Tempo, signature and marker tracks: their events are never locked from here.
constexpr uint32_t kTimeLineTrack = 0x02;
// Events whose edges lie this close count as one stack.

// The row's events, in the order of its node.
template <class Visit> void forEachRowEvent(PTrackView& row, Visit visit)
{
    FRef<MAccessor> accessor = fAdopt(row.createAccessor(0, row.getContext()));
    while (MEvent* event = accessor ? accessor->getNext() : nullptr)
        if (!visit(event))
            return;
}

bool trackEditLocked(PTrackView& row) { return row.getTrack() && row.getTrack()->hasEditLock(); }

bool timeLineTrack(PTrackView& row)
{
    return row.getTrack() && (row.getTrack()->getTrackFlags() & kTimeLineTrack);
}

MDataNode* trackNode(PTrackView& row) { return row.getTrack() ? row.getTrack()->getNode() : nullptr; }

} // namespace

int32_t PTrackViewList::runObjectOperation(AreaOperation operation, GAction* action, bool query)
{
    switch (operation) {
    case TrackViewListObjectsOp::Group:
    case TrackViewListObjectsOp::Ungroup:
        return groupObjects(action, operation == TrackViewListObjectsOp::Group, query);
    case TrackViewListObjectsOp::Lock:
    case TrackViewListObjectsOp::Unlock:
        return lockObjects(action, operation == TrackViewListObjectsOp::Lock, query);
    case TrackViewListObjectsOp::MoveToFront:
    case TrackViewListObjectsOp::MoveToBack:
        return moveObjectsToFrontOrBack(action, operation == TrackViewListObjectsOp::MoveToFront, query);
    case TrackViewListObjectsOp::ColorizeObjects:
        // A query only asks; colouring is always possible.
        if (query)
            return 1;
        return action ? colorizeObjects(*action) : -1;
    case TrackViewListObjectsOp::MuteObjects:
        return action ? muteEvents(*action, kMute, query) : -1;
    case TrackViewListObjectsOp::UnmuteObjects:
        return action ? muteEvents(*action, kUnmute, query) : -1;
    case TrackViewListObjectsOp::ToggleMuteObjects:
        return action ? muteEvents(*action, kToggleMute, query) : -1;
    case TrackViewListObjectsOp::OpenEditor:
        return action ? openEditorFor(*action, query, nullptr) : -1;
    case TrackViewListObjectsOp::AddToOpenEditor:
        return action ? insertEditLanes(*action, query) : -1;
    default:
        return 0;
    }
}

int32_t PTrackViewList::groupObjects(GAction* action, bool group, bool query)
{
    MRoot* root = getRoot();
    GSelection* selection = findSelection();
    if (countRows() == 0 || !root)
        return -1;
    if (query && (!selection || selection->getCount() < 2))
        return -1;
    if (!selection)
        return -1;

    if (group) {
        FRef<MVGroupCreateCommand> command;
        if (!query)
            command = fAdopt(new MVGroupCreateCommand(root));
        for (int32_t i = 0; i < countRows(); ++i) {
            PTrackView* row = getRowAt(i);
            if (!row || trackEditLocked(*row))
                continue;
            bool found = false;
            forEachRowEvent(*row, [&](MEvent* event) {
                if ((event->getFlags() & (MEvent::kVirtualGroupMember | kNotGroupable)) || !selection->contains(event))
                    return true;
                if (query) {
                    found = true;
                    return false;
                }
                command->addEvent(event);
                return true;
            });
            if (found)
                return 1;
        }
        if (query)
            return -1;
        // A group of one is no group: the query asked for two selected events, the run agrees.
        if (command->countCandidates() < 2)
            return -1;
        command->executeWithAction(action, createGroupText.getText(), root);
        return 1;
    }

    // A group is dissolved when its first member is selected; the groups are reached through the
    // selected members, each group once.
    std::vector<MEvent*> groups;
    std::unique_ptr<CmIterator> iterator(selection->createIterator());
    while (iterator && !iterator->isDone()) {
        auto* event = fCast<MEvent>(iterator->next());
        if (!event || !(event->getFlags() & MEvent::kVirtualGroupMember))
            continue;
        MEvent* holder = root->findChildHolding(event);
        if (holder && std::find(groups.begin(), groups.end(), holder) == groups.end())
            groups.push_back(holder);
    }
    FRef<MMacroCommand> macro;
    if (!query)
        macro = fAdopt(new MMacroCommand);
    for (MEvent* holder : groups) {
        MDataNode* node = holder->getNode();
        FRef<MAccessor> members = fAdopt(node ? node->createAccessor(0) : nullptr);
        MEvent* first = members ? members->getNext() : nullptr;
        if (!first || !selection->contains(first))
            continue;
        if (query)
            return 1;
        macro->addCommand(new MVGroupRemoveCommand(root, first));
    }
    if (query)
        return -1;
    macro->executeWithActionIfNotEmpty(action, removeGroupText.getText(), root);
    return 1;
}

bool PTrackViewList::askEditLocks(int32_t& mask) { return PParamDialog::runLockDialog(mask); }

int32_t PTrackViewList::lockObjects(GAction* action, bool lock, bool query)
{
    GSelection* selection = findSelection();
    if (countRows() == 0 || !selection)
        return -1;
    MCommandBuilder builder(getRoot(), nullptr, false);
    bool toLock = false;
    int32_t mask = 0;
    for (int32_t i = 0; i < countRows(); ++i) {
        PTrackView* row = getRowAt(i);
        if (!row || timeLineTrack(*row))
            continue;
        bool found = false;
        forEachRowEvent(*row, [&](MEvent* event) {
            if (!selection->contains(event))
                return true;
            if (lock) {
                if (query) {
                    found = true;
                    return false;
                }
                toLock = true;
                mask |= MEditLockCommand::getLocks(event);
            } else if (event->hasEditLock()) {
                if (query) {
                    found = true;
                    return false;
                }
                builder.addCommand(new MEditLockCommand(event, trackNode(*row), 0));
            }
            return true;
        });
        if (found)
            return 1;
    }
    if (query)
        return -1;
    if (toLock) {
        if (!askEditLocks(mask))
            return -1;
        for (int32_t i = 0; i < countRows(); ++i) {
            PTrackView* row = getRowAt(i);
            if (!row || timeLineTrack(*row))
                continue;
            forEachRowEvent(*row, [&](MEvent* event) {
                if (selection->contains(event))
                    builder.addCommand(new MEditLockCommand(event, trackNode(*row), uint16_t(mask)));
                return true;
            });
        }
    }
    if (!builder.isEmpty())
        (void)builder.commitWithAction(action, (mask != 0 ? lockEventsText : unlockEventsText).getText());
    return 1;
}

int32_t PTrackViewList::moveObjectsToFrontOrBack(GAction* action, bool front, bool query)
{
    GSelection* selection = findSelection();
    if (countRows() == 0 || !selection)
        return -1;
    if (query)
        return selection->getKind() == GSelection::kObjectKind && !selection->isEmpty() ? 1 : -1;

    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    std::vector<MEvent*> surfacing; // the events on top once the kept ones go back
    for (int32_t i = 0; i < countRows(); ++i) {
        PTrackView* row = getRowAt(i);
        MContext* context = row ? row->getContext() : nullptr;
        if (!row || !context || trackEditLocked(*row))
            continue;
        std::vector<MEvent*> ordered;
        int32_t lowest = INT32_MAX;
        forEachRowEvent(*row, [&](MEvent* event) {
            lowest = std::min(lowest, event->getPriority());
            if (selection->contains(event) && !(event->getFlags() & MEvent::kOthersLocked))
                ordered.push_back(event);
            return true;
        });
        const std::vector<MEvent*> kept = stackTops(std::move(ordered), *context);
        int32_t highest = INT32_MIN;
        for (MEvent* event : kept)
            highest = std::max(highest, event->getPriority());
        MTrackEvent* track = row->getTrack();
        MDataNode* node = trackNode(*row);
        auto noted = [&](MEvent* event) {
            return std::find(kept.begin(), kept.end(), event) != kept.end() ||
                   std::find(surfacing.begin(), surfacing.end(), event) != surfacing.end();
        };
        for (MEvent* event : kept) {
            if (front) {
                macro->addCommand(new MPriorityCommand(event, node, track->nextEventId()));
                continue;
            }
            // Below every event of the row, keeping the kept events' order among themselves.
            const int32_t priority = event->getPriority() + lowest - highest - 1;
            FRef<MAccessor> accessor = fAdopt(row->createAccessor(0, context));
            MEvent* below = accessor ? findEventBelow(*accessor, *context, event, kStackTolerance, noted) : nullptr;
            if (below)
                surfacing.push_back(below);
            macro->addCommand(new MPriorityCommand(event, node, priority));
        }
    }
    macro->executeWithActionIfNotEmpty(action, (front ? toFrontText : moveToBackText).getText(), getRoot());
    if (!front)
        reselect(*selection, surfacing, true); // the events that come to the top
    return 1;
}

int32_t PTrackViewList::colorizeObjects(GAction& action)
{
    const int32_t index = action.getInt("ColorIndex");
    MCommandBuilder builder(getRoot(), nullptr, false);
    GSelection* selection = findSelection();
    PTrackList* list = getTrackList();
    const bool noEvents = !selection || selection->isEmpty();
    if (noEvents && list && list->firstSelected()) {
        for (int32_t i = 0; i < list->count(); ++i) {
            PTrackListEntry* entry = list->entryAt(i);
            MTrackEvent* track = entry && entry->isSelected() ? entry->getTrack() : nullptr;
            if (track && !track->isFolderTrack())
                builder.addCommand(new MColorCommand(track, index, nullptr));
        }
    } else if (selection) {
        std::unique_ptr<CmIterator> iterator(selection->createIterator());
        while (iterator && !iterator->isDone()) {
            auto* event = fCast<MEvent>(iterator->next());
            MContext* context = event ? findContextFor(event) : nullptr;
            auto* holder = context ? fCast<MTrackEvent>(context->getEvent()) : nullptr;
            if (context && !(holder && holder->isFolderTrack()))
                builder.addCommand(new MColorCommand(event, index, context->getNode()));
        }
    }
    if (!builder.isEmpty())
        (void)builder.commitWithAction(&action, trackViewListObjectsColorizeEventsText.getText());
    return 1;
}
