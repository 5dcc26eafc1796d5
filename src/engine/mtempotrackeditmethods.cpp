// The tempo track's range edits: inserting silence and deleting time on the tempo map.
#include "engine/mtempotrackeditmethods.h"

#include <cmath>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "frame/base/fref.h"

namespace {

// Where the events that bridge the span's end sit around it when inserting.
constexpr double kInsertBridge = 0.00001;
// Where the events that join the tempo sit around the span's start when deleting.
constexpr double kDeleteBridge = 0.0001;

// The next tempo event the edits may change; null at the end.
MTempoEvent* nextTempo(MAccessor& accessor)
{
    while (MEvent* event = accessor.getNext())
        if (event->canEditOthers() && event->isKindOf<MTempoEvent>())
            return static_cast<MTempoEvent*>(event);
    return nullptr;
}

// The tempo of the map as it stands (before the builder runs).
float tempoAt(MContext* context, double ticks)
{
    MEvent* event = context->getEvent();
    if (event && event->isKindOf<MTempoTrackEvent>())
        return static_cast<MTempoTrackEvent*>(event)->getTempo(ticks);
    return mtempo::kDefaultBpm;
}

void addTempoEvent(MCommandBuilder& builder, MDataNode* node, double position, float bpm, int32_t function)
{
    builder.addCommand(new MInsertCommand(new MTempoEvent(position, bpm, function), node));
}

} // namespace

MTempoTrackEditMethods& MTempoTrackEditMethods::getInstance()
{
    static MTempoTrackEditMethods methods;
    return methods;
}

bool MTempoTrackEditMethods::insertSilence(MCommandBuilder& builder, MContext* context, double at, double length,
                                           bool testOnly, bool, MAccessor* given)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || !(length > 0.0))
        return false;
    MDataNode* node = context->getNode();
    const double s = context->fromSeconds(at);
    const double e = context->fromSeconds(at + length);
    const double shift = e - s;
    MTempoEvent* atStart = nullptr;
    MTempoEvent* atEnd = nullptr;
    MTempoEvent* firstAfter = nullptr;
    while (MTempoEvent* tempo = nextTempo(*accessor)) {
        const double p = tempo->getStart();
        if (isSameTick(p, s))
            atStart = tempo;
        if (p <= s || isSameTick(p, s))
            continue;
        if (testOnly)
            return true;
        if (p < e && !isSameTick(p, e))
            builder.addCommand(new MInsertCommand(new MTempoEvent(*tempo), node));
        if (isSameTick(p, e)) {
            if (!atEnd)
                atEnd = tempo;
        } else if (p > e && !firstAfter) {
            firstAfter = tempo;
        }
        addMove(builder, tempo, node, p + shift);
    }
    if (testOnly)
        return false;

    const double closing = e - kInsertBridge;
    const double reopening = e + kInsertBridge;
    if (atEnd) {
        addTempoEvent(builder, node, closing, atEnd->getTempo(), atEnd->getFunction());
        addTempoEvent(builder, node, reopening, atStart ? atStart->getTempo() : tempoAt(context, s), mtempo::kJump);
    } else if (atStart || firstAfter) {
        addTempoEvent(builder, node, closing, tempoAt(context, e), firstAfter ? firstAfter->getFunction() : mtempo::kJump);
        addTempoEvent(builder, node, reopening, atStart ? atStart->getTempo() : tempoAt(context, s), mtempo::kJump);
    }
    return true;
}

bool MTempoTrackEditMethods::deleteTime(MCommandBuilder& builder, MContext* context, double from, double length,
                                        bool testOnly, bool, MAccessor* given)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(accessorFor(context, given));
    if (!accessor || !(length > 0.0))
        return false;
    MDataNode* node = context->getNode();
    const double s = context->fromSeconds(from);
    const double e = context->fromSeconds(from + length);
    const double shift = e - s;
    MTempoEvent* firstAffected = nullptr;
    MTempoEvent* atStart = nullptr;
    MTempoEvent* atEnd = nullptr;
    while (MTempoEvent* tempo = nextTempo(*accessor)) {
        const double p = tempo->getStart();
        if (isSameTick(p, e))
            atEnd = tempo;
        if (p > e || isSameTick(p, e)) {
            if (testOnly)
                return true;
            if (!firstAffected)
                firstAffected = tempo;
            if (isSameTick(p, e))
                builder.removeEvent(tempo, context, false);
            else
                addMove(builder, tempo, node, p - shift);
            continue;
        }
        if (isSameTick(p, s))
            atStart = tempo;
        if (p > s || isSameTick(p, s)) {
            if (testOnly)
                return true;
            if (!firstAffected)
                firstAffected = tempo;
            builder.removeEvent(tempo, context, false);
        }
    }
    if (testOnly)
        return false;

    if (firstAffected) {
        const float endTempo = atEnd ? atEnd->getTempo() : tempoAt(context, e);
        if (firstAffected->getFunction() != mtempo::kJump) {
            // A ramp led into the deleted span: it finishes just before the join.
            const float startTempo = atStart ? atStart->getTempo() : tempoAt(context, s);
            addTempoEvent(builder, node, s - kDeleteBridge, startTempo, mtempo::kRamp);
            addTempoEvent(builder, node, s + kDeleteBridge, endTempo, mtempo::kJump);
        } else {
            addTempoEvent(builder, node, s, endTempo, mtempo::kJump);
        }
    }
    return true;
}
