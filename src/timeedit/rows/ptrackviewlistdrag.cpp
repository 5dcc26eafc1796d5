// Moving and copying the event area's objects by drag: the drag's points become a time and a row
// delta, and the selected objects move (or copies go) there as one undo step, making tracks
// below the last row where needed.
#include <algorithm>
#include <cstring>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"

namespace {

using TrackViewListDragOp = PTrackViewList::AreaOperation;

double trackViewListDragSecondsAt(const PTimeScale* scale, int32_t x)
{
    TTime time;
    if (!scale || !scale->xToTime(x, time))
        return 0.0;
    return time.getSeconds();
}

bool shiftHeld()
{
    UController* controller = UController::get();
    return controller && (controller->getModifiers() & 1);
}

// The tracks a move makes below the last row. They stand in the project's node only while the
// move is gathered (so contexts can be built on them); the insert-track commands put them back
// when the edit is performed.
class MadeTracks {
public:
    MadeTracks(PTrackViewList& list, MCommandBuilder& builder) : list_(list), builder_(builder) {}
    MadeTracks(const MadeTracks&) = delete;
    MadeTracks& operator=(const MadeTracks&) = delete;
    ~MadeTracks() { withdraw(); }

    // Takes the tracks out of the project again; before the edit is performed.
    void withdraw()
    {
        MRoot* root = list_.getRoot();
        if (tracks_.empty() || !root)
            return;
        MWriteAccess access(root->getNode());
        for (MEvent* track : tracks_)
            if (access)
                access->remove(track);
        tracks_.clear();
    }

    // The context of the track made for row (past the last row), made now when missing.
    MContext* contextFor(int32_t row, MEvent* sample)
    {
        const size_t index = size_t(row - list_.countRows());
        if (index < contexts_.size() && contexts_[index])
            return contexts_[index].get();
        MRoot* root = list_.getRoot();
        MTrackEvent* track = root && sample ? MTrackEvent::createTrackFor(sample, 0) : nullptr;
        if (!track)
            return nullptr;
        {
            MWriteAccess access(root->getNode());
            if (!access || !access->insert(track)) {
                track->release();
                return nullptr;
            }
        }
        tracks_.push_back(track);
        builder_.insertTrack(track, -1, true); // the command takes over the reference
        if (contexts_.size() <= index)
            contexts_.resize(index + 1);
        contexts_[index] = FRef<MContext>::adopt(list_.createTrackContext(track, nullptr));
        return contexts_[index].get();
    }

private:
    PTrackViewList& list_;
    MCommandBuilder& builder_;
    std::vector<MTrackEvent*> tracks_; // references held by the insert-track commands
    std::vector<FRef<MContext>> contexts_;
};

// The row's selected events in row order that a move takes along: those not locked in place.
std::vector<MEvent*> draggedEvents(PTrackView& row, MContext& context, GSelection& selection)
{
    std::vector<MEvent*> events;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row.createAccessor(0, &context));
    while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
        if (!selection.contains(event))
            continue;
        if (!(event->getFlags() & MEvent::kPositionLocked))
            events.push_back(event);
    }
    return events;
}

int32_t priorityDelta(const std::vector<MEvent*>& events, MContext& target)
{
    if (events.empty() || !target.getNode())
        return 0;
    int32_t lowest = events.front()->getPriority();
    for (MEvent* event : events)
        lowest = std::min(lowest, event->getPriority());
    return target.getNode()->nextEventId() - lowest;
}

// Copies of the selection inserted through a transfer matrix, shifted by the drag: tracks are
// made below the last row, and copies of grouped events form new groups with the edit itself.
// The copies become the selection.
int32_t copyByDrag(PTrackViewList& list, GSelection& selection, double delta, int32_t rowDelta, bool light,
                   GAction& action)
{
    FRef<MTransferMatrix> matrix = FRef<MTransferMatrix>::adopt(list.createObjectTransfer(&selection, light));
    if (!matrix || (matrix->countTracks() == 0 && matrix->countEntries() == 0))
        return -1;
    std::vector<CmObject*> previous;
    {
        CmIterator* it = selection.createIterator();
        while (CmObject* object = it ? it->next() : nullptr)
            previous.push_back(object);
        delete it;
    }
    const bool events = selection.getKind() == GSelection::kObjectKind;
    if (events) {
        list.hideSelection(&selection);
        selection.removeAll();
    }
    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    const double time = std::max(matrix->getOrigin() + delta, 0.0);
    const uint32_t flags = light ? uint32_t(PTrackViewList::kLightCopies) : 0u;
    if (!list.insertTransferMatrix(*matrix, time, macro.get(), matrix->getFirstTrackIndex() + rowDelta, flags,
                                   nullptr) ||
        macro->isEmpty()) {
        // Nothing is performed; the old selection comes back.
        if (events) {
            selection.removeAll();
            for (CmObject* object : previous)
                selection.add(object);
            list.showSelection(&selection);
        }
        return -1;
    }
    macro->executeWithActionIfNotEmpty(&action, meditText::duplicate.getText(), list.getRoot());
    if (events)
        list.showSelection(&selection);
    return 1;
}

} // namespace

int32_t PTrackViewList::runDragOperation(AreaOperation operation, GAction* action, bool query)
{
    if (operation != TrackViewListDragOp::MoveObjects || !action)
        return 0;
    // A duplicate without a destination is the clipboard's.
    if (!action->getObject("Destination"))
        return 0;
    return moveObjects(*action, query);
}

int32_t PTrackViewList::moveObjects(GAction& action, bool query)
{
    GSelection* selection = getSelection();
    // A drag is only ever carried out, never offered as an enabled command.
    if (!selection || countRows() == 0 || query)
        return -1;
    const char* name = action.getName().getText();
    const bool moving = name && std::strcmp(name, "Move") == 0;
    auto* originPoint = fCast<UPoint>(action.getObject("Origin"));
    auto* destinationPoint = fCast<UPoint>(action.getObject("Destination"));
    if (!originPoint || !destinationPoint)
        return -1;
    const UPoint origin = *originPoint;
    const UPoint destination = *destinationPoint;
    action.removeAttribute("Origin");
    action.removeAttribute("Destination");

    // The row delta; the topmost dragged row stops at the first row.
    int32_t rowDelta = getRowIndexAt(destination.y) - getRowIndexAt(origin.y);
    if (auto* size = fCast<URect>(action.getObject("Pack Size"))) {
        const int32_t top = getRowIndexAt(size->top);
        if (top >= 0 && top + rowDelta < 0)
            rowDelta = -top;
    }

    // The time delta: the earliest event's snap point lands snapped under the pointer, and
    // nothing moves before time 0.
    PTimeSnapper* snapper = getSnapper();
    const bool shuffle = snapper && snapper->isShuffle();
    double delta = 0.0;
    if (destination.x != origin.x) {
        double start = 0.0;
        double snap = 0.0;
        if (getFirstDraggedEvent(selection, start, snap)) {
            delta = trackViewListDragSecondsAt(getTimeScale(), destination.x) - (start + snap);
            TTime point(TTimeDomain::seconds(), start + snap + delta);
            if (snapTime(point, destination.y, nullptr, 0))
                delta = point.getSeconds() - (start + snap);
            delta = std::max(delta, -start);
        } else {
            const double from = trackViewListDragSecondsAt(getTimeScale(), origin.x);
            delta = std::max(trackViewListDragSecondsAt(getTimeScale(), destination.x) - from, -from);
        }
    }
    if (delta == 0.0 && rowDelta == 0)
        return -1;
    const bool keepOverlaps = shiftHeld();

    if (!moving)
        return copyByDrag(*this, *selection, delta, rowDelta, action.getInt("LightCopy") != 0, action);

    MCommandBuilder builder(getRoot(), nullptr, shuffle);
    MadeTracks made(*this, builder);

    for (int32_t i = 0; i < countRows(); ++i) {
        PTrackView* row = getRowAt(i);
        MContext* source = row ? row->getContext() : nullptr;
        MTrackEvent* sourceTrack = row ? row->getTrack() : nullptr;
        if (!source || !sourceTrack || sourceTrack->hasEditLock() || sourceTrack->isKindOf<MFolderTrack>())
            continue;
        std::vector<MEvent*> list = draggedEvents(*row, *source, *selection);
        if (list.empty())
            continue;
        // The destination row; past the last row a track is made for it.
        const int32_t target = i + rowDelta;
        PTrackView* targetRow = getRowAt(target);
        MContext* context = targetRow ? targetRow->getContext() : made.contextFor(target, list.front());
        if (!context)
            continue; // no track can be made: this row's objects stay
        MTrackEvent* targetTrack = context->getTrackEvent();
        const bool sameTrack = targetTrack == sourceTrack;
        if (!sameTrack && targetTrack && targetTrack->hasEditLock())
            return -1;
        const int32_t priorities = sameTrack ? 0 : priorityDelta(list, *context);

        if (shuffle) {
            CmLinkedList block;
            for (MEvent* event : list)
                if (sameTrack || context->acceptsObject(event))
                    block.add(event);
            const double first = source->getStartSeconds(list.front());
            const double at = context->fromSeconds(std::max(first + delta, 0.0));
            if (block.getCount() > 0 && (sameTrack ? builder.moveEvents(&block, context, at, true, 0)
                                                   : builder.moveEventsToContext(&block, source, context, at, true)))
                continue;
        }

        MEventEditMethods* methods = context->getEditMethods();
        MRemoveOverlapsPostCommand* overlaps = nullptr;
        double lowest = 1.0e11;
        double highest = 0.0;
        for (MEvent* event : list) {
            if (!sameTrack && !context->acceptsObject(event))
                return -1; // the builder is dropped unperformed
            const double seconds = std::max(source->getStartSeconds(event) + delta, 0.0);
            const double start = context->startFromSeconds(event, seconds);
            if (sameTrack)
                builder.moveEvent(event, context, start, false, -1);
            else
                builder.moveEventToContext(event, source, context, start, priorities);
            if (!keepOverlaps && methods && methods->deleteOverlaps()) {
                if (!overlaps) {
                    overlaps = new MRemoveOverlapsPostCommand(context, event);
                    builder.addPostCommand(overlaps);
                } else {
                    overlaps->addEvent(event);
                }
            }
            lowest = std::min(lowest, start);
            highest = std::max(highest, start);
        }

        // Automation data replaces what stood where it lands.
        if (targetRow && targetTrack && (targetTrack->getTrackFlags() & MTrackEvent::kAutomationTrack) &&
            lowest < highest) {
            FRef<MAccessor> accessor = FRef<MAccessor>::adopt(targetRow->createAccessor(0, context));
            while (MEvent* event = accessor ? accessor->getNext() : nullptr)
                if (!selection->contains(event) && event->getStart() >= lowest && event->getStart() <= highest)
                    (void)builder.removeEvent(event, context, false);
        }
    }

    if (builder.isEmpty())
        return -1;
    made.withdraw();
    builder.commitWithAction(&action, meditText::moveEvents.getText());
    return 1;
}
