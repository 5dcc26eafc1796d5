// Time-stretch sizing of MIDI parts.
#include "midi/mmidipartstretch.h"

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/msetnodecommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"
#include "transport/ttime.h"
#include "transport/ttimedomain.h"

namespace {

double secondsIn(const TTimeDomain& domain, double seconds)
{
    return TTime(TTimeDomain::seconds(), seconds).getValueIn(domain);
}

// A size command that changes only the values named.
MSizeCommand* sizeOnly(MEvent* event, MDataNode* node, double start, double length, uint16_t bits)
{
    auto* command = new MSizeCommand(event, node, start, length, 0.0);
    command->setFlags(MSizeCommand::kStart | MSizeCommand::kLength | MSizeCommand::kOffset, false);
    command->setFlags(bits, true);
    return command;
}

// The node the part's events are changed in: its own, or a copy when other parts share it.
MDataNode* ownNode(MEvent* part, MContext* context, MCommandBuilder& builder)
{
    MDataNode* node = part->getNode();
    if (!node || node->getUsers().getCount() <= 1)
        return node;
    auto* copy = static_cast<MDataNode*>(node->clone());
    builder.addCommand(new MSetNodeCommand(part, context->getNode(), copy)); // takes the copy's reference
    return copy;
}

} // namespace

bool mmidipartstretch::stretchTo(MEvent* event, MContext* context, MCommandBuilder& builder, double seconds,
                                 bool startEdge)
{
    auto* part = fCast<MMidiPartEvent>(event);
    if (!part || !context || !part->getNode())
        return false;
    const double s = context->getStartSeconds(part);
    const double e = context->getEndSeconds(part);
    FRef<MContext> inside = fAdopt(new MContext(context, part));
    const double oldStart = inside->fromSeconds(s);
    const double oldEnd = inside->fromSeconds(e);
    const double newEdge = inside->fromSeconds(seconds);
    const double oldLength = oldEnd - oldStart;
    const double newLength = startEdge ? oldEnd - newEdge : newEdge - oldStart;
    // Nothing to scale from or to: the part is left as it is.
    if (!(oldLength > 0.0) || !(newLength > 0.0))
        return false;
    const double ratio = newLength / oldLength;

    MDataNode* node = ownNode(part, context, builder);
    const TTimeDomain& domain = context->getEventDomain(part);
    if (startEdge)
        builder.addCommand(sizeOnly(part, context->getNode(), context->fromSeconds(seconds),
                                    secondsIn(domain, e) - secondsIn(domain, seconds),
                                    MSizeCommand::kStart | MSizeCommand::kLength));
    else
        builder.addCommand(sizeOnly(part, context->getNode(), 0.0, secondsIn(domain, seconds) - secondsIn(domain, s),
                                    MSizeCommand::kLength));

    FRef<MAccessor> accessor = fAdopt(node->createAccessor(MAccessor::kRead));
    if (!accessor)
        return true;
    accessor->toFirst();
    const double added = newLength - oldLength;
    while (MEvent* x = accessor->getNext()) {
        const double start = x->getStart();
        const double startSeconds = inside->getStartSeconds(x);
        const bool beyondEnd = startSeconds > e;
        const double scaled = beyondEnd ? start + added : (start - oldStart) * ratio + oldStart;
        if (x->isKindOf<MMidiNote>()) {
            if (inside->getEndSeconds(x) <= s)
                continue;
            if (beyondEnd)
                builder.addCommand(sizeOnly(x, node, scaled, 0.0, MSizeCommand::kStart));
            else
                builder.addCommand(sizeOnly(x, node, scaled, x->getLength() * ratio,
                                            MSizeCommand::kStart | MSizeCommand::kLength));
        } else if (startSeconds >= s) {
            builder.addCommand(sizeOnly(x, node, scaled, 0.0, MSizeCommand::kStart));
        }
    }
    return true;
}
