// Size commands: start, length and offset swapped with the event's, and the arithmetic by which
// the start and end commands keep the content or the end in place.
#include "engine/commands/msizecommand.h"

#include <cstring>

#include "engine/commands/mwriteaccess.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(MSizeCommand, 0)
OX_REGISTER_CLASS(MSizeStartCommand, 0)
OX_REGISTER_CLASS(MMoveStartCommand, 0)
OX_REGISTER_CLASS(MSizeEndCommand, 0)
OX_REGISTER_CLASS(MMoveEndCommand, 0)
OX_REGISTER_CLASS(MOffsetCommand, 0)
OX_REGISTER_CLASS(MLengthCommand, 0)

namespace {

constexpr uint16_t kValueBits = MSizeCommand::kStart | MSizeCommand::kLength | MSizeCommand::kOffset;

// A time in seconds as a value of the domain.
double secondsIn(const TTimeDomain& domain, double seconds)
{
    return TTime(TTimeDomain::seconds(), seconds).getValueIn(domain);
}

MDataNode* nodeOf(const MContext* context) { return context ? context->getNode() : nullptr; }

} // namespace

MSizeCommand::MSizeCommand(MEvent* event, MDataNode* node, double start, double length, double offset)
    : start_(start), length_(length), offset_(offset), event_(event), node_(node)
{
    setFlags(kValueBits, true);
}

void MSizeCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes && node_)
        nodes->add(node_);
    if (events && event_)
        events->add(event_);
}

bool MSizeCommand::changesNothing() const
{
    const uint16_t bits = getFlags();
    return event_ && (!(bits & kStart) || event_->getStart() == start_) &&
           (!(bits & kLength) || event_->getLength() == length_) && (!(bits & kOffset) || event_->getOffset() == offset_);
}

void MSizeCommand::doIt()
{
    if (getState() == kNew && changesNothing()) {
        setFlags(kUndoable, false); // already so: nothing to keep
        return;
    }
    MWriteAccess access(node_);
    if (!access || !event_) {
        setFlags(kUndoable, false);
        return;
    }
    const uint16_t bits = getFlags();
    if (bits & kStart) {
        if (!access->remove(event_)) {
            setFlags(kUndoable, false); // not in the node: nothing to re-sort, nothing changed
            return;
        }
    } else {
        node_->extendRangeToEvent(event_, true);
    }
    const double oldStart = event_->getStart();
    const double oldLength = event_->getLength();
    const double oldOffset = event_->getOffset();
    if (bits & kStart)
        event_->setStart(start_);
    if (bits & kLength)
        event_->setLength(length_);
    if (bits & kOffset)
        event_->setOffset(offset_);
    start_ = oldStart;
    length_ = oldLength;
    offset_ = oldOffset;
    if (bits & kStart)
        access->insert(event_);
    else if (bits & kLength)
        node_->extendRangeToEvent(event_, true);
}

bool MSizeCommand::canUnite(MCommand* next)
{
    auto* other = static_cast<MSizeCommand*>(next);
    return other->event_ == event_ && other->node_ == node_ &&
           (other->getFlags() & kValueBits) == (getFlags() & kValueBits);
}

MSizeStartCommand::MSizeStartCommand(MEvent* event, const MContext* context, double start)
    : MSizeCommand(event, nodeOf(context), start, 0.0, 0.0)
{
    if (!event || !context)
        return;
    const TTimeDomain& eventDomain = context->getEventDomain(event);
    double delta;
    if (eventDomain == context->getDomain()) {
        delta = start - event->getStart();
        length_ = event->getLength() - delta;
    } else {
        const double s0 = context->getStartSeconds(event);
        const double s1 = context->toSeconds(start);
        if (eventDomain.isMusical()) {
            const double b = secondsIn(eventDomain, s1);
            delta = b - secondsIn(eventDomain, s0);
            length_ = secondsIn(eventDomain, context->getEndSeconds(event)) - b;
        } else if (eventDomain.getKind() == TTimeDomain::kSeconds) {
            delta = s1 - s0;
            length_ = event->getLength() - delta;
        } else {
            delta = secondsIn(eventDomain, s1) - secondsIn(eventDomain, s0);
            length_ = event->getLength() - delta;
        }
    }
    offset_ = event->getOffset() + delta;
}

MMoveStartCommand::MMoveStartCommand(MEvent* event, const MContext* context, double start)
    : MSizeStartCommand(event, context, start)
{
    setFlags(kOffset, false);
}

MSizeEndCommand::MSizeEndCommand(MEvent* event, const MContext* context, double end, const double* startSeconds)
    : MSizeCommand(event, nodeOf(context), event ? event->getStart() : 0.0, event ? event->getLength() : 0.0,
                   event ? event->getOffset() : 0.0)
{
    setFlags(kStart | kOffset, false);
    if (!event || !context)
        return;
    const TTimeDomain& eventDomain = context->getEventDomain(event);
    if (eventDomain == context->getDomain()) {
        const double start = startSeconds ? context->fromSeconds(*startSeconds) : event->getStart();
        length_ = end - start;
    } else {
        const double endSeconds = context->toSeconds(end);
        const double start = startSeconds ? *startSeconds : context->getStartSeconds(event);
        length_ = secondsIn(eventDomain, endSeconds) - secondsIn(eventDomain, start);
    }
}

MMoveEndCommand::MMoveEndCommand(MEvent* event, const MContext* context, double end)
    : MSizeEndCommand(event, context, end, nullptr)
{
    setFlags(kOffset, true);
    if (!event || !context)
        return;
    const TTimeDomain& eventDomain = context->getEventDomain(event);
    if (eventDomain == context->getDomain())
        offset_ = event->getOffset() + (event->getStart() + event->getLength() - end);
    else
        offset_ = event->getOffset() + (secondsIn(eventDomain, context->getEndSeconds(event)) -
                                        secondsIn(eventDomain, context->toSeconds(end)));
}

// End moves stay out of searches for size commands by type name.
bool MMoveEndCommand::isOfType(const char* className) const
{
    if (!className)
        return false;
    for (const char* name : {"MMoveEndCommand", "MCommand", "FShared", "CmObject"})
        if (std::strcmp(className, name) == 0)
            return true;
    return false;
}

MOffsetCommand::MOffsetCommand(MEvent* event, MDataNode* node, double offset)
    : MSizeCommand(event, node, 0.0, 0.0, offset)
{
    setFlags(kStart | kLength, false);
}

MLengthCommand::MLengthCommand(MEvent* event, MDataNode* node, double length)
    : MSizeCommand(event, node, 0.0, length, 0.0)
{
    setFlags(kStart | kOffset, false);
}
