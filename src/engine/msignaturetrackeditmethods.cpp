// The signature track's range edits: inserting silence and deleting time by whole bars. Each edit
// works out the new signature list on a copy of the map and hands it to the builder as one
// command, so the track is never half edited and undo restores it exactly.
#include "engine/msignaturetrackeditmethods.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/msignaturecommands.h"
#include "engine/msignaturemap.h"
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetracknode.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fref.h"

namespace {

// The span's ends are nudged inwards before they snap, so an end on a bar line stays on it.
constexpr double kSnapNudge = 0.001;

// The context's signature track when an edit can run on it; null without one or its node, for an
// empty span, and for a given accessor, which is released here: the edits read the node with
// accessors of their own.
MSignatureTrackEvent* editedTrack(MContext* context, double length, MAccessor* given)
{
    FRef<MAccessor> refused = FRef<MAccessor>::adopt(given);
    MEvent* event = context ? context->getEvent() : nullptr;
    if (given || !event || !event->isKindOf<MSignatureTrackEvent>() || !context->getNode() || !(length > 0.0))
        return nullptr;
    return static_cast<MSignatureTrackEvent*>(event);
}

// Whole ticks (truncated), snapped to the nearest bar line of the map.
int32_t snapped(const MSignatureMap& map, double ticks)
{
    return map.snapToBar(msignature::toTicks(int64_t(std::trunc(ticks))), msignature::kNearest, 0);
}

} // namespace

MSignatureTrackEditMethods& MSignatureTrackEditMethods::getInstance()
{
    static MSignatureTrackEditMethods methods;
    return methods;
}

bool MSignatureTrackEditMethods::insertSilence(MCommandBuilder& builder, MContext* context, double at,
                                               double length, bool testOnly, bool, MAccessor* given)
{
    MSignatureTrackEvent* track = editedTrack(context, length, given);
    if (!track)
        return false;
    MDataNode* node = context->getNode();
    const double s = context->fromSeconds(at);
    const double e = context->fromSeconds(at + length);
    const MSignatureMap map = track->getMap();
    const int32_t shift = snapped(map, e - kSnapNudge) - snapped(map, s + kSnapNudge);

    FRef<MSignatureListCommand> command = FRef<MSignatureListCommand>::adopt(new MSignatureListCommand(static_cast<MSignatureTrackNode*>(node)));
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
        if (!accessor)
            return false;
        accessor->getNext(); // the first signature stays at 0
        while (MEvent* event = accessor->getNext()) {
            auto* signature = static_cast<MTimeSignatureEvent*>(event);
            const double p = signature->getStart();
            if (p <= s || isSameTick(p, s))
                continue;
            if (testOnly)
                return true;
            if (shift != 0)
                command->addMove(signature, msignature::toTicks(int64_t(signature->getPosition()) + shift));
        }
    }
    if (testOnly)
        return false;
    if (!command->isEmpty())
        builder.addCommand(command.release());
    return true;
}

bool MSignatureTrackEditMethods::deleteTime(MCommandBuilder& builder, MContext* context, double from,
                                            double length, bool testOnly, bool, MAccessor* given)
{
    MSignatureTrackEvent* track = editedTrack(context, length, given);
    if (!track)
        return false;
    MDataNode* node = context->getNode();
    const double s = context->fromSeconds(from);
    const double e = context->fromSeconds(from + length);

    std::vector<MTimeSignatureEvent*> inside;
    std::vector<MTimeSignatureEvent*> after;
    MTimeSignatureEvent* lastBefore = nullptr;
    MTimeSignatureEvent* first = nullptr; // at 0, never removed
    std::vector<MSignaturePoint> points;
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
        if (!accessor)
            return false;
        while (MEvent* event = accessor->getNext()) {
            auto* signature = static_cast<MTimeSignatureEvent*>(event);
            points.push_back(signature->getPoint());
            if (!first)
                first = signature;
            if (!signature->canEditOthers())
                continue;
            const double p = signature->getStart();
            if (p > s || isSameTick(p, s)) {
                if (testOnly)
                    return true;
                (p < e ? inside : after).push_back(signature);
            } else {
                lastBefore = signature;
            }
        }
    }
    if (testOnly)
        return false;

    // Whole bars go: from the bar line nearest the span's start to the one nearest its end, both on
    // the map as it stands. What follows keeps its distance from the end bar line, so with the
    // signature in force there carried to the start bar line every later bar keeps its shape.
    const MSignatureMap current(points);
    TBarPosition r0;
    TBarPosition r1;
    current.getBarPosition(snapped(current, s + kSnapNudge), r0);
    current.getBarPosition(snapped(current, e - kSnapNudge), r1);
    const int64_t shift = after.empty() ? 0 : int64_t(r1.barStart) - r0.barStart;

    FRef<MSignatureListCommand> command = FRef<MSignatureListCommand>::adopt(new MSignatureListCommand(static_cast<MSignatureTrackNode*>(node)));
    for (MTimeSignatureEvent* signature : inside)
        command->addRemoval(signature);
    bool needSignature = true;
    bool lastBeforeRemoved = false;
    if (!after.empty() && shift > 0) {
        const int64_t firstLanding = int64_t(after.front()->getPosition()) - shift;
        if (lastBefore && isSameTick(lastBefore->getPosition(), double(firstLanding))) {
            command->addRemoval(lastBefore);
            lastBeforeRemoved = true;
            needSignature = false;
        } else if (isSameTick(after.front()->getPosition(), e) || firstLanding == r0.barStart) {
            // The first later signature lands where the new one would go: it is the one in force.
            needSignature = false;
        }
        for (size_t n = 0; n < after.size(); ++n) {
            const int32_t target = msignature::toTicks(int64_t(after[n]->getPosition()) - shift);
            if (target == 0 && first && first != after[n]) {
                // Landing on the first signature: that one takes the signature on instead.
                command->addRemoval(after[n]);
                command->addChange(first, after[n]->getNumerator(), after[n]->getDenominator());
            } else {
                command->addMove(after[n], target);
            }
        }
    }
    if (!inside.empty() && needSignature) {
        if (r0.barStart == 0) {
            // The first signature never leaves the track: it takes the signature on instead.
            if (first)
                command->addChange(first, r1.numerator, r1.denominator);
        } else {
            // The new signature replaces one that stands on the same bar line.
            if (lastBefore && !lastBeforeRemoved && lastBefore->getPosition() == r0.barStart)
                command->addRemoval(lastBefore);
            command->addInsertion(new MTimeSignatureEvent(r0.barStart, r1.numerator, r1.denominator));
        }
    }
    if (!command->isEmpty())
        builder.addCommand(command.release());
    return true;
}
