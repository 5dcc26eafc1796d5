// The default edit methods of events: placing, copying, removing, muting, inserting silence and
// splitting ranges through the command builder.
#include "engine/meventeditmethods.h"

#include <cmath>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmovecommand.h"
#include "engine/commands/mmutecommand.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/commands/mshufflemovevcommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mgroupevent.h"
#include "engine/mroot.h"
#include "frame/base/fref.h"

namespace {

const bool* deleteOverlapsValue = nullptr; // the editors' preference, lives for the run

// A tail cut from a grouped event also joins the group the event was in.
void addToGroup(MCommandBuilder& builder, MContext* context, MEvent* event, MEvent* piece)
{
    if (!(event->getFlags() & MEvent::kVirtualGroupMember))
        return;
    MRoot* root = context->getRoot();
    MEvent* group = root ? static_cast<MGroupEvent*>(root)->findChildHolding(event) : nullptr;
    if (group && group->getNode())
        builder.addInsertCommand(piece, group->getNode());
}

} // namespace

MEventEditMethods& MEventEditMethods::getDefault()
{
    static MEventEditMethods methods;
    return methods;
}

MAccessor* MEventEditMethods::accessorFor(MContext* context, MAccessor* given)
{
    if (given)
        return given;
    MDataNode* node = context ? context->getNode() : nullptr;
    return node ? node->createAccessor(MAccessor::kRead) : nullptr;
}

bool MEventEditMethods::isSameTick(double a, double b) { return std::fabs(a - b) < kSameTick; }

void MEventEditMethods::addMove(MCommandBuilder& builder, MEvent* event, MDataNode* node, double start)
{
    builder.addCommand(
        new MMoveInsideCommand(event, node, start, event->getPriority(), MMoveInsideCommand::kKeepVertical));
}

bool MEventEditMethods::acceptsObject(CmObject*) { return false; }

MEvent* MEventEditMethods::moveTo(MContext* context, CmObject* object, double seconds)
{
    if (!object || !object->isKindOf<MEvent>())
        return nullptr;
    auto* event = static_cast<MEvent*>(object);
    if (context)
        context->setStartSeconds(event, seconds);
    return event;
}

bool MEventEditMethods::copyEvents(MRoot*, const std::vector<MEvent*>& events, std::vector<MEvent*>& output,
                                   int32_t mode)
{
    for (MEvent* event : events) {
        MEvent* copy = event ? event->copyEvent(mode) : nullptr;
        if (!copy) {
            for (MEvent* made : output)
                made->release();
            output.clear();
            return false;
        }
        output.push_back(copy);
    }
    return true;
}

MEvent* MEventEditMethods::createEvent(MContext*, int32_t) { return nullptr; }

int32_t MEventEditMethods::handleAction(MContext*, GAction*, bool) { return 0; }

bool MEventEditMethods::removeEvent(MCommandBuilder& builder, MContext* context, MEvent* event)
{
    return builder.removeEvent(event, context, false);
}

bool MEventEditMethods::setMuted(MContext* context, MEvent* event, bool muted)
{
    FRef<MMuteCommand> command = FRef<MMuteCommand>::adopt(new MMuteCommand(event, context ? context->getNode() : nullptr, muted));
    command->doIt();
    return true;
}

bool MEventEditMethods::insertSilence(MCommandBuilder& builder, MContext* context, double at, double length,
                                      bool testOnly, bool keepLocal, MAccessor* given)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || !(length > 0.0))
        return false;
    const double localShift = keepLocal ? context->fromSeconds(at + length) - context->fromSeconds(at) : 0.0;
    while (MEvent* event = accessor->getNext()) {
        const double start = context->getStartSeconds(event);
        const double end = context->getEndSeconds(event);
        if (start < at && end > at) {
            if (event->getFlags() & MEvent::kOthersLocked)
                return false;
            if (testOnly)
                return true;
            MEvent* left = nullptr;
            MEvent* right = nullptr;
            if (!event->split(context, at, &left, &right))
                continue;
            context->setStartSeconds(right, at + length);
            auto* replace = new MReplaceCommand(context->getNode(), event, left);
            replace->addInserted(right);
            builder.addCommand(replace);
        } else if (start >= at) {
            if (event->getFlags() & MEvent::kPositionLocked)
                return false;
            if (testOnly)
                return true;
            const double newStart =
                keepLocal ? event->getStart() + localShift : context->fromSeconds(start + length);
            addMove(builder, event, context->getNode(), newStart);
        }
    }
    return !testOnly;
}

bool MEventEditMethods::deleteTime(MCommandBuilder& builder, MContext* context, double from, double length,
                                   bool testOnly, bool keepLocal, MAccessor* given)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || !(length > 0.0))
        return false;
    const double to = from + length;
    const double localLength = context->fromSeconds(to) - context->fromSeconds(from);
    MDataNode* node = context->getNode();
    while (MEvent* event = accessor->getNext()) {
        if (!event->canEditOthers())
            continue;
        const double start = context->getStartSeconds(event);
        const double end = context->getEndSeconds(event);
        if (end <= from && start < from)
            continue;
        if (testOnly)
            return true;
        if (start >= to) {
            const double newStart =
                keepLocal ? event->getStart() - localLength : context->fromSeconds(start - length);
            addMove(builder, event, node, newStart);
        } else if (start >= from && end <= to) {
            builder.removeEvent(event, context, false);
        } else {
            // Crosses from, to or both: keep the head before from and the tail after to, the tail
            // joined at from.
            MEvent* head = nullptr;
            MEvent* tail = nullptr;
            MEvent* left = nullptr;
            MEvent* right = nullptr;
            if (start < from) {
                if (!event->split(context, from, &left, &right))
                    continue;
                right->release();
                head = left;
            }
            if (end > to) {
                if (!event->split(context, to, &left, &right)) {
                    if (head)
                        head->release();
                    continue;
                }
                left->release();
                tail = right;
                context->setStartSeconds(tail, from);
            }
            auto* replace = new MReplaceCommand(node, event, head);
            if (tail)
                replace->addInserted(tail);
            builder.addCommand(replace);
            if (tail)
                addToGroup(builder, context, event, tail);
        }
    }
    return !testOnly;
}

bool MEventEditMethods::splitRange(MCommandBuilder& builder, MContext* context, double at, double length,
                                   bool testOnly, bool selectedOnly, MAccessor* given)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || length < 0.0)
        return false;
    const double to = at + length;
    while (MEvent* event = accessor->getNext()) {
        if (event->getFlags() & MEvent::kOthersLocked)
            continue;
        const double start = context->getStartSeconds(event);
        const double end = context->getEndSeconds(event);
        if (start >= to)
            break;
        if (testOnly) {
            if (end >= at)
                return true;
            continue;
        }
        if (selectedOnly && !event->isSelected())
            continue;
        if (start < at && end > at) {
            MSplitCommand* split = builder.splitEvent(event, context, at);
            if (split && length > 0.0 && end > to)
                builder.addSplitPosition(split, to);
        } else if (start >= at && end > to) {
            builder.splitEvent(event, context, to);
        }
    }
    return !testOnly;
}

bool MEventEditMethods::canEnter(const MEvent* event)
{
    return event && event->isEditable() && event->getNode() && !(event->getFlags() & MEvent::kOthersLocked);
}

bool MEventEditMethods::cropRange(MCommandBuilder& builder, MContext* context, double from, double length,
                                  bool testOnly, MAccessor* given)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || !(length > 0.0))
        return false;
    const double to = from + length;
    const double localFrom = context->fromSeconds(from);
    const double localTo = context->fromSeconds(to);
    while (MEvent* event = accessor->getNext()) {
        const double start = context->getStartSeconds(event);
        const double end = context->getEndSeconds(event);
        if (start >= to)
            break;
        if (testOnly) {
            if (end >= from)
                return true;
            continue;
        }
        if (start < from && end > from) {
            builder.sizeStart(event, context, localFrom);
            if (end > to)
                builder.sizeEnd(event, context, localTo, nullptr);
        } else if (start >= from && end > to) {
            builder.sizeEnd(event, context, localTo, nullptr);
        }
    }
    return !testOnly;
}

bool MEventEditMethods::replaceContent(MContext*, MEvent*, CmObject*) { return false; }
bool MEventEditMethods::sizeStretched(MEvent*, MContext*, MCommandBuilder&, double, int32_t) { return false; }
bool MEventEditMethods::removeInRange(MCommandBuilder&, MContext*, MAccessor* given, double, double)
{
    if (given)
        given->release();
    return false;
}

bool MEventEditMethods::deleteOverlaps() { return deleteOverlapsValue && *deleteOverlapsValue; }
void MEventEditMethods::attachDeleteOverlaps(const bool* value) { deleteOverlapsValue = value; }

bool MEventEditMethods::deleteRange(MCommandBuilder& builder, MContext* context, double from, double length,
                                    bool testOnly, MAccessor* given, bool force)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || !(length > 0.0))
        return false;
    const double to = from + length;
    MDataNode* node = context->getNode();
    const bool shuffle = builder.isShuffle();
    if (!testOnly) {
        builder.setShuffle(false);
        if (shuffle) {
            const double position = context->fromSeconds(from);
            builder.addCommand(new MShuffleMoveVCommand(node, position, position - context->fromSeconds(to), nullptr));
        }
    }
    while (MEvent* event = accessor->getNext()) {
        const bool considered =
            force ? !(event->getFlags() & MEvent::kPositionLocked) : event->canEditOthers();
        if (!considered)
            continue;
        const double start = context->getStartSeconds(event);
        const double end = event->isPointEvent() ? start : context->getEndSeconds(event);
        if (start >= to)
            break;
        if (end <= from && start < from)
            continue;
        if (testOnly)
            return true;
        MEvent* left = nullptr;
        MEvent* right = nullptr;
        if (start < from && end > from) {
            if (!event->split(context, from, &left, &right))
                continue;
            right->release();
            MEvent* head = left;
            MEvent* tail = nullptr;
            if (end > to) {
                // A failing second cut leaves the event as it is.
                if (!event->split(context, to, &left, &right)) {
                    head->release();
                    continue;
                }
                left->release();
                tail = right;
            }
            auto* replace = new MReplaceCommand(node, event, head);
            if (tail)
                replace->addInserted(tail);
            builder.addCommand(replace);
            addToGroup(builder, context, event, head);
            if (tail)
                addToGroup(builder, context, event, tail);
        } else if (end <= to) {
            builder.removeEvent(event, context, force);
        } else if (event->split(context, to, &left, &right)) {
            left->release();
            builder.addCommand(new MReplaceCommand(node, event, right));
            addToGroup(builder, context, event, right);
        }
    }
    if (!testOnly)
        builder.setShuffle(shuffle);
    return !testOnly;
}
