// Converting an event's content into another time domain as a set of undoable commands, so that
// every event below keeps its start, length and offset in seconds; and the range an event plays in
// its parent's domain.
#include <algorithm>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mnodedomaincommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fref.h"
#include "transport/ttimedomain.h"

namespace {

// The end given to content whose place cannot be worked out: one week.
constexpr double kUnknownEndSeconds = 604800.0;

// A size command with only the given changes selected; its other values are the event's own.
MSizeCommand* sizeCommand(MEvent* event, MDataNode* node, uint16_t selected, double start, double length,
                          double offset)
{
    auto* command = new MSizeCommand(event, node, start, length, offset);
    command->setFlags(MSizeCommand::kStart | MSizeCommand::kLength | MSizeCommand::kOffset, false);
    command->setFlags(selected, true);
    return command;
}

} // namespace

void MEvent::convertDomain(const MContext* context, MMacroCommand* macro, const TTimeDomain& newDomain)
{
    MDataNode* node = getNode();
    if (!node || !context || !macro || node->getDomainRef() == newDomain)
        return;
    FRef<MContext> eventContext = FRef<MContext>::adopt(new MContext(context, this));
    FRef<MContext> switched = FRef<MContext>::adopt(new MContext(*eventContext));
    switched->setDomain(newDomain);

    // The event's own length and offset are counted in its node's domain.
    const double lengthSeconds = context->getLengthSeconds(this);
    const double offsetSeconds = context->getOffsetSeconds(this);
    if (lengthSeconds != 0.0 || offsetSeconds != 0.0) {
        const TTimeDomain oldDomain = node->getDomainRef();
        node->setDomainValue(newDomain);
        uint16_t selected = 0;
        double length = getLength();
        double offset = getOffset();
        if (lengthSeconds != 0.0) {
            length = context->lengthFromSeconds(this, lengthSeconds);
            selected |= MSizeCommand::kLength;
        }
        if (offsetSeconds != 0.0) {
            offset = context->offsetFromSeconds(this, offsetSeconds);
            selected |= MSizeCommand::kOffset;
        }
        node->setDomainValue(oldDomain);
        macro->addCommand(sizeCommand(this, getParentNode(), selected, getStart(), length, offset));
    }

    std::vector<MEvent*> parts; // counted until converted
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        while (MEvent* child = accessor ? accessor->getNext() : nullptr) {
            const double startSeconds = eventContext->getStartSeconds(child);
            const double start = switched->startFromSeconds(child, startSeconds);
            uint16_t selected = MSizeCommand::kStart;
            double length = child->getLength();
            double offset = child->getOffset();
            if (!child->getNode()) {
                // A leaf counts its length and offset in its parent's domain: they change too.
                const double childLength = eventContext->getLengthSeconds(child);
                const double childOffset = eventContext->getOffsetSeconds(child);
                const double oldStart = child->getStart();
                child->setStart(start);
                if (childLength != 0.0) {
                    length = switched->lengthFromSeconds(child, childLength);
                    selected |= MSizeCommand::kLength;
                }
                if (childOffset != 0.0) {
                    offset = switched->offsetFromSeconds(child, childOffset);
                    selected |= MSizeCommand::kOffset;
                }
                child->setStart(oldStart);
            } else if (child->isPart()) {
                child->retain();
                parts.push_back(child);
            }
            macro->addCommand(sizeCommand(child, node, selected, start, length, offset));
        }
    }
    for (MEvent* part : parts) {
        part->convertDomain(eventContext.get(), macro, newDomain);
        part->release();
    }
    macro->addCommand(new MNodeDomainCommand(node, newDomain));
}

bool MEvent::getPlayRange(double& start, double& end, bool clipToChanges) const
{
    start = getStart();
    const double length = getLength();
    MDataNode* node = getNode();
    MDataNode* parent = getParentNode();
    if (!node || !parent) {
        end = start + length;
        return true;
    }
    const TTimeDomain& inner = node->getDomainRef();
    const TTimeDomain& outer = parent->getDomainRef();
    double changedStart = 0.0, changedEnd = 0.0;
    const bool clip = clipToChanges && node->getRange(changedStart, changedEnd);
    const double offset = getOffset();

    if (inner.isEqual(outer)) {
        end = start + length;
        if (clip) {
            const double mappedStart = start - offset + changedStart;
            const double mappedEnd = start - offset + changedEnd;
            if (mappedStart > start && mappedStart < end)
                start = mappedStart;
            if (mappedEnd > start && mappedEnd < end)
                end = mappedEnd;
        }
        return true;
    }
    if (!inner.isMusical() && !outer.isMusical()) {
        const double latestEnd = start + inner.convertValue(length, outer);
        end = latestEnd;
        if (clip) {
            const double eventStart = start;
            start = std::max(eventStart, eventStart + inner.convertValue(changedStart - offset, outer));
            end = std::min(latestEnd, eventStart + inner.convertValue(changedEnd - offset, outer));
        }
        return true;
    }
    // A musical side needs the tempo of the project: through the context of the parent node.
    FRef<MContext> parentContext = FRef<MContext>::adopt(MContext::createForNode(parent));
    if (!parentContext) {
        end = TTimeDomain::seconds().convertValue(kUnknownEndSeconds, outer);
        return true;
    }
    auto* self = const_cast<MEvent*>(this); // contexts count the event they are made for
    if (!clip) {
        end = parentContext->getEndLocal(self);
        return true;
    }
    FRef<MContext> eventContext = FRef<MContext>::adopt(new MContext(parentContext.get(), self));
    const double eventStart = parentContext->getStartSeconds(self);
    const double eventEnd = parentContext->getEndSeconds(self);
    // Within the event; max before min so that an event of negative length cannot invert the range.
    const double startSeconds = std::min(std::max(eventContext->toSeconds(changedStart), eventStart), eventEnd);
    const double endSeconds = std::min(std::max(eventContext->toSeconds(changedEnd), eventStart), eventEnd);
    start = parentContext->fromSeconds(startSeconds);
    end = parentContext->fromSeconds(endSeconds);
    return true;
}
