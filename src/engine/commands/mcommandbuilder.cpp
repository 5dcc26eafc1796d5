// The edit command builder: recording one edit as one undo step, and the commands that each kind
// of edit gathers, with the shifts of shuffle mode.
#include "engine/commands/mcommandbuilder.h"

#include <limits>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/commands/mshufflemovecommand.h"
#include "engine/commands/mshufflemovevcommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/commands/mvgroupremovecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mgroupevent.h"
#include "engine/mroot.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

MEvent* eventAt(CmContainer* events, int32_t index) { return static_cast<MEvent*>(events->at(index)); }

// Accepts the events that are not in the list.
class NotListed : public CmObjectPredicate {
public:
    explicit NotListed(CmContainer* list) : list_(list) {}
    bool accept(CmObject* object) override { return !list_->containsObject(object); }

private:
    CmContainer* list_;
};

} // namespace

MCommandBuilder::MCommandBuilder(MEvent* root, MMacroCommand* macro, bool shuffle)
    : root_(root), macro_(FRef<MMacroCommand>::retain(macro)), shuffle_(shuffle)
{
}

MCommandBuilder::~MCommandBuilder()
{
    if (macro_ && postMacro_ && !postMacro_->isEmpty())
        macro_->addCommand(postMacro_.release()); // the macro takes the reference over
    macro_.reset();
    postMacro_.reset();
    for (MContext* context : contexts_)
        context->release();
}

void MCommandBuilder::addContext(MContext* context)
{
    if (!context)
        return;
    context->retain();
    contexts_.push_back(context);
}

MMacroCommand* MCommandBuilder::getMacro()
{
    if (!macro_)
        macro_ = FRef<MMacroCommand>::adopt(new MMacroCommand);
    return macro_.get();
}

MMacroCommand* MCommandBuilder::getPostMacro()
{
    if (!postMacro_)
        postMacro_ = FRef<MMacroCommand>::adopt(new MMacroCommand);
    return postMacro_.get();
}

void MCommandBuilder::addCommand(MCommand* command) { getMacro()->addCommand(command); }
void MCommandBuilder::addPostCommand(MCommand* command) { getPostMacro()->addCommand(command); }
bool MCommandBuilder::isEmpty() const { return !macro_ || macro_->isEmpty(); }

void MCommandBuilder::appendPostMacro()
{
    if (postMacro_ && !postMacro_->isEmpty())
        addCommand(postMacro_.release()); // the macro takes the reference over
    postMacro_.reset();
}

void MCommandBuilder::dropMacro()
{
    macro_.reset();
}

MRoot* MCommandBuilder::historyRoot() const
{
    if (!root_)
        return nullptr;
    if (root_->isKindOf<MRoot>())
        return static_cast<MRoot*>(root_);
    return root_->getRoot();
}

MGroupEvent* MCommandBuilder::groupOwner() const
{
    return fCast<MGroupEvent>(root_);
}

bool MCommandBuilder::commit(const char* title)
{
    appendPostMacro();
    const bool performed = macro_ && !macro_->isEmpty();
    if (performed)
        macro_->executeIfNotEmpty(title, historyRoot());
    dropMacro();
    return performed;
}

bool MCommandBuilder::commitWithAction(GAction* action, const char* title)
{
    appendPostMacro();
    const bool performed = macro_ && !macro_->isEmpty();
    if (performed)
        macro_->executeWithActionIfNotEmpty(action, title, historyRoot());
    dropMacro();
    return performed;
}

bool MCommandBuilder::attachToAction(GAction* action, const char* title)
{
    appendPostMacro();
    const bool attached = macro_ && !macro_->isEmpty() && action;
    if (attached)
        macro_->attachToAction(action, title, historyRoot());
    dropMacro();
    return attached;
}

bool MCommandBuilder::attachAsSubAction(GAction* parent, const char* title)
{
    if (isEmpty() || !parent)
        return false;
    parent->setTitle(title);
    auto* action = new GAction("Edit", "Command");
    parent->addSubAction(action); // the parent takes the reference
    return attachToAction(action, title);
}

bool MCommandBuilder::performDirect()
{
    appendPostMacro();
    if (macro_ && !macro_->isEmpty())
        macro_->performDirect();
    return true;
}

void MCommandBuilder::addCollected(CmObject* object)
{
    if (!collected_)
        collected_ = std::make_unique<CmArray>(0, 10);
    collected_->add(object);
}

CmObject* MCommandBuilder::getCollected(int32_t index) const { return collected_ ? collected_->at(index) : nullptr; }
int32_t MCommandBuilder::countCollected() const { return collected_ ? collected_->getCount() : 0; }

bool MCommandBuilder::shuffles(const MEvent* event) const
{
    return shuffle_ && !(event->getFlags() & MEvent::kNoShuffle);
}

double MCommandBuilder::snapPosition(double time, MContext* context, CmContainer* events, bool keepLength,
                                     bool excludeList)
{
    if (!events || events->getCount() == 0)
        return time;
    double lo = kLargest;
    double total = 0.0;
    for (int32_t i = 0; i < events->getCount(); ++i) {
        MEvent* event = eventAt(events, i);
        if (event->getFlags() & MEvent::kNoShuffle)
            return time;
        if (event->getStart() < lo)
            lo = event->getStart();
        total += context->getLengthLocal(event);
    }
    MDataNode* node = context->getNode();
    MAccessor* accessor = node ? node->createAccessor(MAccessor::kRead) : nullptr;
    if (!accessor)
        return 0.0;
    NotListed notListed(events);
    if (excludeList)
        accessor->setFilter(&notListed);
    MEvent* nearest = accessor->findFirstAt(time);
    double ns = 0.0;
    double ne = 0.0;
    if (nearest) {
        ns = nearest->getStart();
        ne = context->getEndLocal(nearest);
    }
    accessor->release();
    if (!nearest)
        return 0.0;

    double target;
    if (time > ne) {
        target = ne;
    } else if (ns < time) {
        target = ne - time < time - ns ? ne : ns; // a tie goes to the start
    } else {
        if (ns - time > time)
            return 0.0; // nearer to the node's origin than to the event
        target = ns;
    }
    if (!keepLength && ns > lo) {
        // The moved events' room closes first, so a target behind them comes nearer.
        const double reduced = target - total;
        return reduced < 0.0 ? 0.0 : reduced;
    }
    return target;
}

void MCommandBuilder::insertTrack(MEvent* track, int32_t index, bool uniqueName)
{
    auto* command = new MInsertTrackCommand(track, root_ ? root_->getNode() : nullptr, index);
    if (uniqueName)
        command->setFlags(MInsertTrackCommand::kMakeUniqueName, true);
    addCommand(command);
}

void MCommandBuilder::insertEvent(MEvent* event, MContext* context, bool newPriority)
{
    MDataNode* node = context->getNode();
    auto* insert = new MInsertCommand(event, node);
    if (newPriority && node)
        event->setPriority(node->nextEventId());
    if (shuffles(event)) {
        CmLinkedList alone;
        alone.add(event);
        // The event is not in the model yet: its start is set directly.
        event->setStart(snapPosition(event->getStart(), context, &alone, true, true));
        addCommand(new MShuffleMoveCommand(node, event, context->getLengthLocal(event), false));
    }
    addCommand(insert);
}

void MCommandBuilder::collectVirtualGroupMembers(MEvent* event, CmContainer& members)
{
    MGroupEvent* owner = groupOwner();
    MEvent* group = owner ? owner->findChildHolding(event) : nullptr;
    if (!group)
        return;
    CmLinkedList touched;
    if (macro_)
        macro_->collectObjects(nullptr, &touched);
    if (MAccessor* accessor = group->createNodeAccessor(MAccessor::kRead)) {
        while (MEvent* member = accessor->getNext())
            if (!touched.containsObject(member))
                members.add(member);
        accessor->release();
    }
}

bool MCommandBuilder::removeEvent(MEvent* event, MContext* context, bool force)
{
    const bool permitted = force ? !(event->getFlags() & MEvent::kPositionLocked) : event->canEditOthers();
    if (!permitted)
        return false;
    if ((event->getFlags() & MEvent::kVirtualGroupMember) && groupOwner() && !force) {
        // The whole group goes with the event.
        CmLinkedList members;
        collectVirtualGroupMembers(event, members);
        if (members.getCount() > 0) {
            for (int32_t i = 0; i < members.getCount(); ++i) {
                MEvent* member = eventAt(&members, i);
                if (member->canEditOthers() && member->getParentNode())
                    addCommand(new MRemoveCommand(member, member->getParentNode()));
            }
            addCommand(new MVGroupRemoveCommand(groupOwner(), event));
        }
    } else {
        addCommand(new MRemoveCommand(event, context->getNode()));
    }
    if (shuffles(event))
        addCommand(new MShuffleMoveCommand(context->getNode(), event, -context->getLengthLocal(event), false));
    return true;
}

void MCommandBuilder::addInsertCommand(MEvent* event, MDataNode* node)
{
    auto* command = new MInsertCommand(event, node);
    command->setFlags(MInsertCommand::kNoHooks, true);
    command->setFlags(MCommand::kOwnsObjects, false);
    addCommand(command);
}

void MCommandBuilder::addRemoveCommand(MEvent* event, MDataNode* node)
{
    auto* command = new MRemoveCommand(event, node);
    command->setFlags(MRemoveCommand::kNoHooks, true);
    command->setFlags(MCommand::kOwnsObjects, false);
    addCommand(command);
}

void MCommandBuilder::moveEvent(MEvent* event, MContext* context, double start, bool newPriority, int32_t vertical)
{
    if (event->getFlags() & MEvent::kPositionLocked)
        return;
    MDataNode* node = context->getNode();
    const int32_t priority = newPriority && node ? node->nextEventId() : event->getPriority();
    if (shuffles(event) && event->getStart() != start) {
        CmLinkedList alone;
        alone.add(event);
        start = snapPosition(start, context, &alone, false, true);
        if (event->getStart() == start)
            return;
        // Close the event's room, move it, open room of its length at the new place.
        addCommand(new MShuffleMoveCommand(node, event, -context->getLengthLocal(event), false));
        addCommand(new MMoveInsideCommand(event, node, start, priority, vertical));
        const double from = context->toSeconds(start);
        const double room = context->fromSeconds(from + context->getLengthSeconds(event)) - context->fromSeconds(from);
        addCommand(new MShuffleMoveCommand(node, event, room, false));
        return;
    }
    addCommand(new MMoveInsideCommand(event, node, start, priority, vertical));
}

void MCommandBuilder::moveEventToContext(MEvent* event, MContext* source, MContext* target, double start,
                                         int32_t priorityDelta)
{
    if (event->getFlags() & MEvent::kPositionLocked)
        return;
    const bool shuffle = shuffles(event);
    if (shuffle) {
        CmLinkedList alone;
        alone.add(event);
        start = snapPosition(start, target, &alone, true, true);
        addCommand(new MShuffleMoveCommand(source->getNode(), event, -source->getLengthLocal(event), false));
    }
    const int32_t priority = event->getPriority() + priorityDelta;
    addCommand(new MMoveCommand(event, source->getNode(), target->getNode(), start, priority));
    if (shuffle) {
        const double from = target->toSeconds(start);
        const double length = source->getLengthSeconds(event);
        const double room = target->fromSeconds(from + length) - target->fromSeconds(from);
        addCommand(new MShuffleMoveCommand(target->getNode(), event, room, false));
    }
}

bool MCommandBuilder::moveEvents(CmContainer* events, MContext* context, double start, bool snap,
                                 int32_t verticalDelta)
{
    double lo = kLargest;
    double total = 0.0;
    for (int32_t i = 0; i < events->getCount(); ++i) {
        MEvent* event = eventAt(events, i);
        if (event->getFlags() & (MEvent::kPositionLocked | MEvent::kNoShuffle))
            return false;
        if (event->getStart() < lo)
            lo = event->getStart();
        total += context->getLengthLocal(event);
    }
    if (snap)
        start = snapPosition(start, context, events, false, true);
    if (total <= 0.0)
        return true;
    MDataNode* node = context->getNode();
    if (lo == start) {
        if (verticalDelta == 0)
            return true;
        for (int32_t i = 0; i < events->getCount(); ++i) {
            MEvent* event = eventAt(events, i);
            addCommand(new MMoveInsideCommand(event, node, event->getStart(), event->getPriority(),
                                              event->getVerticalValue() + verticalDelta));
        }
        return true;
    }
    for (int32_t i = 0; i < events->getCount(); ++i) {
        MEvent* event = eventAt(events, i);
        addCommand(new MShuffleMoveCommand(node, event, -context->getLengthLocal(event), false));
    }
    auto* opening = new MShuffleMoveVCommand(node, start, total, nullptr);
    addCommand(opening);
    // The block lands packed, one event after the other from the new start.
    double at = start;
    for (int32_t i = 0; i < events->getCount(); ++i) {
        MEvent* event = eventAt(events, i);
        opening->getExcluded().add(event);
        const int32_t vertical = verticalDelta == 0 ? -1 : event->getVerticalValue() + verticalDelta;
        addCommand(new MMoveInsideCommand(event, node, at, event->getPriority(), vertical));
        at += context->getLengthLocal(event);
    }
    return true;
}

bool MCommandBuilder::moveEventsToContext(CmContainer* events, MContext* source, MContext* target, double start,
                                          bool snap)
{
    double total = 0.0;
    for (int32_t i = 0; i < events->getCount(); ++i) {
        MEvent* event = eventAt(events, i);
        if (event->getFlags() & (MEvent::kPositionLocked | MEvent::kNoShuffle))
            return false;
        total += source->getLengthSeconds(event);
    }
    if (snap)
        start = snapPosition(start, target, events, true, true);
    if (total <= 0.0)
        return true;
    for (int32_t i = 0; i < events->getCount(); ++i) {
        MEvent* event = eventAt(events, i);
        addCommand(new MShuffleMoveCommand(source->getNode(), event, -source->getLengthLocal(event), false));
    }
    double from = target->toSeconds(start);
    auto* opening = new MShuffleMoveVCommand(target->getNode(), start,
                                             target->fromSeconds(from + total) - target->fromSeconds(from), nullptr);
    addCommand(opening);
    for (int32_t i = 0; i < events->getCount(); ++i) {
        MEvent* event = eventAt(events, i);
        opening->getExcluded().add(event);
        const int32_t priority = target->getNode()->nextEventId();
        addCommand(new MMoveCommand(event, source->getNode(), target->getNode(), start, priority));
        from += source->getLengthSeconds(event);
        start = target->fromSeconds(from);
    }
    return true;
}

void MCommandBuilder::sizeStart(MEvent* event, MContext* context, double start)
{
    const double old = event->getStart();
    addCommand(new MSizeStartCommand(event, context, start));
    if (shuffles(event))
        addPostCommand(new MShuffleMoveCommand(context->getNode(), event, old - start, true));
}

void MCommandBuilder::moveStart(MEvent* event, MContext* context, double start)
{
    const double old = event->getStart();
    addCommand(new MMoveStartCommand(event, context, start));
    if (shuffles(event))
        addPostCommand(new MShuffleMoveCommand(context->getNode(), event, old - start, true));
}

void MCommandBuilder::sizeEnd(MEvent* event, MContext* context, double end, const double* startSeconds)
{
    const double old = context->getEndLocal(event);
    addCommand(new MSizeEndCommand(event, context, end, startSeconds));
    if (shuffles(event))
        addPostCommand(new MShuffleMoveCommand(context->getNode(), event, end - old, false));
}

void MCommandBuilder::moveEnd(MEvent* event, MContext* context, double end)
{
    const double old = context->getEndLocal(event);
    addCommand(new MMoveEndCommand(event, context, end));
    if (shuffles(event))
        addPostCommand(new MShuffleMoveCommand(context->getNode(), event, end - old, false));
}

MSplitCommand* MCommandBuilder::splitEvent(MEvent* event, MContext* context, double seconds)
{
    if (event->getFlags() & MEvent::kOthersLocked)
        return nullptr;
    auto* split = new MSplitCommand(event, context, std::vector<double>{seconds});
    addCommand(split);
    return split;
}

bool MCommandBuilder::addSplitPosition(MSplitCommand* split, double seconds)
{
    if (split)
        split->addSplitTime(seconds);
    return true;
}

void MCommandBuilder::addShuffleRange(MDataNode* node, double fromTime, double delta)
{
    addPostCommand(new MShuffleMoveVCommand(node, fromTime, delta, nullptr));
}
