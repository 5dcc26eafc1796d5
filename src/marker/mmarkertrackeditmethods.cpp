// The marker track's edit methods.
#include "marker/mmarkertrackeditmethods.h"

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fref.h"
#include "marker/mmarkerevent.h"
#include "marker/pmarkerdevice.h"

namespace {

PMarkerDevice* deviceOf(MContext* context)
{
    MRoot* root = context ? context->getRoot() : nullptr;
    return PMarkerDevice::of(root);
}

bool isRange(const MEvent* event) { return event->isKindOf<MRangeMarkerEvent>(); }

// A command that changes the length alone.
MSizeCommand* lengthCommand(MEvent* event, MDataNode* node, double length)
{
    auto* command = new MSizeCommand(event, node, event->getStart(), length, event->getOffset());
    command->setFlags(MSizeCommand::kStart | MSizeCommand::kOffset, false);
    return command;
}

} // namespace

MMarkerTrackEditMethods& MMarkerTrackEditMethods::getInstance()
{
    static MMarkerTrackEditMethods methods;
    return methods;
}

bool MMarkerTrackEditMethods::acceptsObject(CmObject* object) { return object && object->isKindOf<MMarkerEvent>(); }

MEvent* MMarkerTrackEditMethods::moveTo(MContext* context, CmObject* object, double seconds)
{
    if (!object || !object->isKindOf<MMarkerEvent>())
        return nullptr;
    auto* marker = static_cast<MMarkerEvent*>(object);
    if (context)
        context->setStartSeconds(marker, seconds);
    if (marker->getId() == 0)
        if (PMarkerDevice* device = deviceOf(context))
            marker->setId(isRange(marker) ? device->nextRangeId() : device->nextMarkerId());
    return marker;
}

MEvent* MMarkerTrackEditMethods::createEvent(MContext* context, int32_t range)
{
    PMarkerDevice* device = deviceOf(context);
    MMarkerEvent* marker = nullptr;
    if (range) {
        marker = new MRangeMarkerEvent;
        if (device)
            marker->setId(device->nextRangeId());
    } else {
        marker = new MMarkerEvent;
        if (device)
            marker->setId(device->nextMarkerId());
    }
    return marker;
}

bool MMarkerTrackEditMethods::insertSilence(MCommandBuilder& builder, MContext* context, double at, double length,
                                            bool testOnly, bool keepMusical, MAccessor* given)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || !(length > 0.0))
        return false;
    MDataNode* node = context->getNode();
    const double span = context->fromSeconds(at + length) - context->fromSeconds(at);
    while (MEvent* event = accessor->getNext()) {
        if (!event->canEditOthers())
            continue;
        const double start = context->getStartSeconds(event);
        if (start >= at) {
            if (event->getFlags() & MEvent::kPositionLocked)
                return false;
            if (testOnly)
                return true;
            addMove(builder, event, node,
                    keepMusical ? event->getStart() + span : context->fromSeconds(start + length));
        } else if (isRange(event) && context->getEndSeconds(event) > at) {
            if (testOnly)
                return true;
            const double newLength = keepMusical ? event->getLength() + span
                                                 : context->lengthFromSeconds(event, context->getLengthSeconds(event) + length);
            builder.addCommand(lengthCommand(event, node, newLength));
        }
    }
    return !testOnly;
}

bool MMarkerTrackEditMethods::deleteTime(MCommandBuilder& builder, MContext* context, double from, double length,
                                         bool testOnly, bool keepMusical, MAccessor* given)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || !(length > 0.0))
        return false;
    MDataNode* node = context->getNode();
    const double to = from + length;
    const double localFrom = context->fromSeconds(from);
    const double localTo = context->fromSeconds(to);
    while (MEvent* event = accessor->getNext()) {
        if (!event->canEditOthers())
            continue;
        const double start = context->getStartSeconds(event);
        const double end = event->isPointEvent() ? start : context->getEndSeconds(event);
        if (start >= to) {
            if (testOnly)
                return true;
            addMove(builder, event, node,
                    keepMusical ? event->getStart() - (localTo - localFrom) : context->fromSeconds(start - length));
        } else if (start >= from && end <= to) {
            if (testOnly)
                return true;
            builder.removeEvent(event, context, false);
        } else if (!isRange(event)) {
            continue;
        } else if (start < from && end > from) {
            if (testOnly)
                return true;
            const double localEnd = context->getEndLocal(event);
            double newLength = localFrom - event->getStart();
            if (end > to)
                newLength += localEnd - localTo;
            builder.addCommand(lengthCommand(event, node, newLength));
        } else if (start >= from && start < to && end > to) {
            if (testOnly)
                return true;
            const double newLength = context->getEndLocal(event) - localTo;
            auto* command = new MSizeCommand(event, node, localFrom, newLength, event->getOffset());
            command->setFlags(MSizeCommand::kOffset, false);
            builder.addCommand(command);
        }
    }
    return !testOnly;
}
