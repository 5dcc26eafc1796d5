// Deleting and inserting time, splitting and gluing in the event area.
#include <algorithm>
#include <cfloat>
#include <memory>
#include <vector>

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/commands/mvgroupcreatecommand.h"
#include "engine/commands/mvgroupremovecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/upoint.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselectionmovecommand.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/tgtransport.h"

namespace {

using TrackViewListSplitOp = PTrackViewList::AreaOperation;

UTranslatableString trackViewListSplitSplitAtCursorText("Split at Cursor");
UTranslatableString trackViewListSplitSplitLoopText("Split Loop");

// The snapper's "Grid" mode.
constexpr int32_t kGridSnap = 0;
// Equal parts of a vanishing length would take for ever; past this many the rest stays whole.
constexpr int64_t kMostEqualParts = 10000;
// The transport's running state.
constexpr int32_t kTransportRunning = 3;

bool trackViewListSplitTrackLocked(PTrackView* view) { return view && view->getTrack() && view->getTrack()->hasEditLock(); }

// ---- Delete Time and Insert Silence ----

// Takes time out of a track (or, when inserting, puts empty time in).
bool changeTrackTime(MEventEditMethods& methods, MCommandBuilder& builder, MContext* context, double start,
                     double length, bool insert, bool query, MAccessor* accessor)
{
    return insert ? methods.insertSilence(builder, context, start, length, query, false, accessor)
                  : methods.deleteTime(builder, context, start, length, query, false, accessor);
}

// Every track of the project, those inside folders and the tempo, signature and marker tracks; a
// folder's own row is left out, its tracks carry the material.
bool changeProjectTime(PTrackViewList& list, MCommandBuilder& builder, double start, double length, bool insert,
                       bool query)
{
    MRoot* root = list.getRoot();
    if (!root)
        return false;
    std::vector<MTrackEvent*> tracks;
    root->collectTracks(tracks, true);
    bool found = false;
    for (MTrackEvent* track : tracks) {
        if (track->isFolderTrack())
            continue;
        FRef<MContext> context = fAdopt(list.createTrackContext(track, nullptr));
        MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
        if (!methods || !changeTrackTime(*methods, builder, context.get(), start, length, insert, query, nullptr))
            continue;
        found = true;
        if (query)
            break;
    }
    return found;
}

int32_t changeTime(PTrackViewList& list, GAction* action, bool query, bool insert)
{
    GSelection* selection = list.getSelection();
    if (list.countRows() == 0 || !selection)
        return -1;
    auto* range = fCast<PRangeSelection>(selection);
    double start = 0.0;
    double end = 0.0;
    if (range) {
        if (range->getState() != PRangeSelection::kRange)
            return -1;
        start = range->getStart().getSeconds();
        end = range->getEnd().getSeconds();
    } else {
        TGTransport* transport = TGTransport::get();
        if (!transport)
            return -1;
        start = transport->getLeftLocator().getSeconds();
        end = transport->getRightLocator().getSeconds();
    }
    if (!(start < end))
        return -1;
    const double length = end - start;
    const char* title = (insert ? meditText::insertSilence : meditText::deleteTime).getText();
    MCommandBuilder builder(list.getRoot(), nullptr, false);

    const bool wholeProject = !range || (range->getRangeFlags() & PRangeSelection::kAllRows) ||
                              range->countRows() >= list.countRows();
    if (wholeProject) {
        const bool found = changeProjectTime(list, builder, start, length, insert, query);
        if (query)
            return found ? 1 : -1;
    } else {
        const int32_t last = std::min(range->lastRow(), list.countRows() - 1);
        for (int32_t i = std::max(range->firstRow(), 0); i <= last; ++i) {
            PTrackView* view = list.getRowAt(i);
            MContext* context = view ? view->getContext() : nullptr;
            MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
            if (!methods || !range->isRowSelected(i) || trackViewListSplitTrackLocked(view))
                continue;
            const bool changes = changeTrackTime(*methods, builder, context, start, length, insert, query,
                                                 view->createAccessor(0, context));
            if (query && changes)
                return 1;
        }
        if (query)
            return -1;
    }
    if (builder.isEmpty())
        return 1;
    FRef<PRangeSelection> placed;
    if (range && !insert) {
        // The deleted span is gone: the range is left as a point where it began.
        auto* after = new PRangeSelection(*range);
        (void)after->setEnd(after->getStart());
        placed = fAdopt(new PRangeSelection(*after));
        builder.addCommand(new PRangeSelectionMoveCommand(list.getRoot(), new PRangeSelection(*range), after));
    }
    (void)builder.commitWithAction(action, title);
    if (placed) {
        range->copyFrom(*placed);
        range->changed(1);
    }
    return 1;
}

// ---- Splitting at fixed times ----

// Splits at the start and, for a span, at the end what crosses them: with selected-first only
// selected events, and every event when no selected one crosses. Over the range's rows when given,
// else over every track of the project.
int32_t splitAtTimes(PTrackViewList& list, double start, double end, PRangeSelection* range, GAction* action,
                     bool query, const char* title, bool selectedFirst)
{
    if (list.countRows() == 0)
        return -1;
    const double length = std::max(end - start, 0.0);
    MCommandBuilder builder(list.getRoot(), nullptr, false);

    struct Target {
        FRef<MContext> context;
        PTrackView* view;
    };
    std::vector<Target> targets;
    if (range) {
        const int32_t last = std::min(range->lastRow(), list.countRows() - 1);
        for (int32_t i = std::max(range->firstRow(), 0); i <= last; ++i) {
            PTrackView* view = list.getRowAt(i);
            MContext* context = view ? view->getContext() : nullptr;
            if (context && range->isRowSelected(i) && !trackViewListSplitTrackLocked(view))
                targets.push_back({fRetain(context), view});
        }
    } else if (MRoot* root = list.getRoot()) {
        std::vector<MTrackEvent*> tracks;
        root->collectTracks(tracks, true);
        for (MTrackEvent* track : tracks)
            if (!track->isFolderTrack() && !track->hasEditLock())
                targets.push_back({fAdopt(list.createTrackContext(track, nullptr)), nullptr});
    }
    for (Target& target : targets)
        if (target.context)
            builder.addContext(target.context.get());

    for (const bool selectedOnly : selectedFirst ? std::vector<bool>{true, false} : std::vector<bool>{false}) {
        for (Target& target : targets) {
            MContext* context = target.context.get();
            MEventEditMethods* methods = context ? context->getEditMethods() : nullptr;
            if (!methods)
                continue;
            MAccessor* accessor = target.view ? target.view->createAccessor(0, context) : nullptr;
            if (methods->splitRange(builder, context, start, length, query, selectedOnly, accessor) && query)
                return 1;
        }
        if (query || !builder.isEmpty())
            break;
    }
    if (query)
        return -1;
    (void)builder.commitWithAction(action, title);
    return 1;
}

int32_t splitAtCursor(PTrackViewList& list, GAction* action, bool query)
{
    if (list.countRows() == 0)
        return -1;
    PTimeEditController* controller = list.getTimeEditController();
    TTime cursor = controller ? controller->getCursorTime() : TTime(TTimeDomain::seconds(), 0.0);
    TGTransport* transport = TGTransport::get();
    PTimeSnapper* snapper = list.getSnapper();
    UValue* mode = snapper ? snapper->getModeValue() : nullptr;
    if (transport && transport->getState() == kTransportRunning && list.isSnapOn() && mode &&
        mode->getValue() == kGridSnap)
        (void)snapper->snap(cursor, nullptr, 0);
    const double at = cursor.getSeconds();
    return splitAtTimes(list, at, at, nullptr, action, query, trackViewListSplitSplitAtCursorText.getText(), true);
}

int32_t splitLoop(PTrackViewList& list, GAction* action, bool query)
{
    TGTransport* transport = TGTransport::get();
    if (list.countRows() == 0 || !transport)
        return -1;
    const double left = transport->getLeftLocator().getSeconds();
    const double right = transport->getRightLocator().getSeconds();
    if (left > right)
        return -1;
    return splitAtTimes(list, left, right, nullptr, action, query, trackViewListSplitSplitLoopText.getText(), true);
}

int32_t splitRange(PTrackViewList& list, GAction* action, bool query)
{
    auto* range = fCast<PRangeSelection>(list.getSelection());
    if (list.countRows() == 0 || !range || range->getState() == PRangeSelection::kEmpty)
        return -1;
    return splitAtTimes(list, range->getStart().getSeconds(), range->getEnd().getSeconds(), range, action, query,
                        meditText::splitRange.getText(), false);
}

// ---- Splitting clicked events ----

double trackViewListSplitSecondsAtX(PTrackViewList& list, int32_t x)
{
    TTime time(TTimeDomain::seconds(), 0.0);
    PTimeScale* scale = list.getTimeScale();
    if (!scale || !scale->xToTime(x, time))
        return 0.0;
    return time.getSeconds();
}

// The events of the group's node, in its order.
std::vector<MEvent*> groupMembers(MEvent* group)
{
    std::vector<MEvent*> members;
    MDataNode* node = group ? group->getNode() : nullptr;
    FRef<MAccessor> accessor = node ? fAdopt(node->createAccessor(MAccessor::kRead)) : FRef<MAccessor>();
    while (MEvent* member = accessor ? accessor->getNext() : nullptr)
        members.push_back(member);
    return members;
}

// Splits every member of the group crossing the time and regroups the pieces into a group before
// and a group after it.
void splitGroup(PTrackViewList& list, MCommandBuilder& builder, MRoot& root, MEvent* event, MEvent* group,
                double time)
{
    builder.addCommand(new MVGroupRemoveCommand(&root, event));
    auto* before = new MVGroupCreateCommand(&root);
    auto* after = new MVGroupCreateCommand(&root);
    for (MEvent* member : groupMembers(group)) {
        MContext* context = list.findContextFor(member);
        if (!context)
            continue;
        const double start = context->getStartSeconds(member);
        const double end = member->isPointEvent() ? start : context->getEndSeconds(member);
        MEvent* left = nullptr;
        MEvent* right = nullptr;
        if (start < time && time < end && !(member->getFlags() & MEvent::kOthersLocked) &&
            member->split(context, time, &left, &right)) {
            const bool selected = member->isSelected();
            left->setFlag(MEvent::kSelected, selected);
            right->setFlag(MEvent::kSelected, selected);
            before->addEvent(left);
            after->addEvent(right);
            builder.addCommand(new MSplitCommand(context->getNode(), member, left, right));
        } else if (time >= end) {
            before->addEvent(member);
        } else {
            after->addEvent(member);
        }
    }
    builder.addCommand(before);
    builder.addCommand(after);
}

int32_t splitObjects(PTrackViewList& list, GAction* action, bool query)
{
    if (query || list.countRows() == 0)
        return -1;
    auto* objects = action ? fCast<CmContainer>(action->getObject("Objects")) : nullptr;
    auto* point = action ? fCast<UPoint>(action->getObject("Point")) : nullptr;
    MRoot* root = list.getRoot();
    if (!objects || !point || !root)
        return 1;
    // A length of zero or less would never end the parts.
    const bool equalParts = action->getInt("Equal Parts") > 0;
    const double clicked = trackViewListSplitSecondsAtX(list, point->x);
    double time = clicked;
    PTimeSnapper* snapper = list.getSnapper();
    if (list.isSnapOn() && snapper && !snapper->isShuffle()) {
        TTime snapped(TTimeDomain::seconds(), time);
        (void)snapper->snap(snapped, nullptr, 0);
        time = snapped.getSeconds();
    }

    // One event of a group stands for the whole group.
    std::vector<MEvent*> events;
    std::vector<MEvent*> groups;
    std::unique_ptr<CmIterator> iterator(objects->createIterator());
    while (iterator && !iterator->isDone()) {
        auto* event = fCast<MEvent>(iterator->next());
        if (!event || (event->getFlags() & MEvent::kOthersLocked) || event->isPointEvent())
            continue;
        MEvent* group = (event->getFlags() & MEvent::kVirtualGroupMember) ? root->findChildHolding(event) : nullptr;
        if (group) {
            if (std::find(groups.begin(), groups.end(), group) != groups.end())
                continue;
            groups.push_back(group);
        }
        events.push_back(event);
    }

    MCommandBuilder builder(root, nullptr, false);
    for (MEvent* event : events) {
        MContext* context = list.findContextFor(event);
        if (!context)
            continue;
        double at = time;
        if (snapper && snapper->isZeroCrossing())
            (void)event->getSnapTime(context, &at);
        MEvent* group = (event->getFlags() & MEvent::kVirtualGroupMember) ? root->findChildHolding(event) : nullptr;
        if (group) {
            splitGroup(list, builder, *root, event, group, at);
            continue;
        }
        MSplitCommand* split = builder.splitEvent(event, context, at);
        const double start = context->getStartSeconds(event);
        const double end = context->getEndSeconds(event);
        // Equal parts only from a point inside the event; each further time lies a whole part on.
        const double part = at - start;
        if (!split || !equalParts || !(part > 0.0) || !(at < end))
            continue;
        for (int64_t n = 2; n <= kMostEqualParts; ++n) {
            const double next = start + double(n) * part;
            if (!(next < end) || next <= at)
                break;
            (void)builder.addSplitPosition(split, next);
        }
    }
    (void)builder.commitWithAction(action, meditText::split.getText());
    return 1;
}

// ---- Glue ----

// The event glued to the clicked one: the first that starts at or after its end, else the one
// whose edge lies nearest after the click.
MEvent* gluePartner(PTrackView& row, MContext* context, MEvent* event, double clicked)
{
    const double eventEnd = context->getEndSeconds(event);
    MEvent* partner = nullptr;
    double best = DBL_MAX;
    FRef<MAccessor> accessor = fAdopt(row.createAccessor(0, context));
    while (MEvent* other = accessor ? accessor->getNext() : nullptr) {
        if (other == event || (other->getFlags() & MEvent::kOthersLocked))
            continue;
        const double start = context->getStartSeconds(other);
        const double end = context->getEndSeconds(other);
        if (start >= eventEnd) {
            if (!partner)
                partner = other;
            break;
        }
        if (end >= clicked && end - clicked < best) {
            partner = other;
            best = end - clicked;
        }
        if (start >= clicked && start - clicked < best) {
            partner = other;
            best = start - clicked;
        }
    }
    return partner;
}

int32_t glueObject(PTrackViewList& list, GAction* action, bool query)
{
    if (query || list.countRows() == 0)
        return -1;
    auto* point = action ? fCast<UPoint>(action->getObject("Point")) : nullptr;
    auto* event = action ? fCast<MEvent>(action->getObject("Object")) : nullptr;
    MRoot* root = list.getRoot();
    if (!point || !event || !root)
        return 1;
    if (event->getFlags() & MEvent::kOthersLocked)
        return -1;
    PTrackView* row = list.findTrackViewForEvent(event);
    MContext* context = row ? row->getContext() : nullptr;
    if (!context || trackViewListSplitTrackLocked(row))
        return 1;
    MEvent* partner = gluePartner(*row, context, event, trackViewListSplitSecondsAtX(list, point->x));
    MEvent* joined = partner ? event->glue(context, partner) : nullptr;
    if (!joined)
        return 1;

    MCommandBuilder builder(root, nullptr, false);
    auto* replace = new MReplaceCommand(context->getNode(), event, joined);
    replace->addRemoved(partner);
    builder.addCommand(replace);
    // Both leave their groups; a group left with one member is dissolved.
    MEvent* first = (event->getFlags() & MEvent::kVirtualGroupMember) ? root->findChildHolding(event) : nullptr;
    MEvent* second = (partner->getFlags() & MEvent::kVirtualGroupMember) ? root->findChildHolding(partner) : nullptr;
    // A group that keeps enough members loses the two; a smaller one is dissolved whole.
    auto leave = [&](MEvent* group, MEvent* member, size_t dissolveAt) {
        if (groupMembers(group).size() <= dissolveAt)
            builder.addCommand(new MVGroupRemoveCommand(root, member));
        else
            builder.addRemoveCommand(member, group->getNode());
    };
    if (first && first == second) {
        if (groupMembers(first).size() <= 3) {
            builder.addCommand(new MVGroupRemoveCommand(root, event));
        } else {
            builder.addRemoveCommand(event, first->getNode());
            builder.addRemoveCommand(partner, first->getNode());
        }
    } else {
        if (first)
            leave(first, event, 2);
        if (second)
            leave(second, partner, 2);
    }
    (void)builder.commitWithAction(action, meditText::glue.getText());
    return 1;
}

} // namespace

int32_t PTrackViewList::runSplitOperation(AreaOperation operation, GAction* action, bool query)
{
    switch (operation) {
    case TrackViewListSplitOp::DeleteTime: return changeTime(*this, action, query, false);
    case TrackViewListSplitOp::InsertSilence: return changeTime(*this, action, query, true);
    case TrackViewListSplitOp::Split: return splitObjects(*this, action, query);
    case TrackViewListSplitOp::Glue: return glueObject(*this, action, query);
    case TrackViewListSplitOp::SplitAtCursor: return splitAtCursor(*this, action, query);
    case TrackViewListSplitOp::SplitLoop: return splitLoop(*this, action, query);
    case TrackViewListSplitOp::SplitRange: return splitRange(*this, action, query);
    default: return 0;
    }
}
