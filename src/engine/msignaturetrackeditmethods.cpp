// The signature track's range edits: inserting silence and deleting time by whole bars. Each edit
// works out the new signature list on a copy of the map and hands it to the builder as one
// command, so the track is never half edited and undo restores it exactly.
#include "engine/msignaturetrackeditmethods.h"

#include <cmath>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/msignaturecommands.h"
#include "engine/msignaturemap.h"
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetracknode.h"
#include "engine/mtimesignatureevent.h"

namespace {

constexpr double kSameTick = 0.0001;
// The span's ends are nudged inwards before they snap, so an end on a bar line stays on it.
constexpr double kSnapNudge = 0.001;

bool isNearlyEqual(double a, double b) { return std::fabs(a - b) < kSameTick; }

MSignatureTrackEvent* trackOf(MContext* context)
{
    MEvent* event = context ? context->getEvent() : nullptr;
    return event && event->isKindOf("MSignatureTrackEvent") ? static_cast<MSignatureTrackEvent*>(event) : nullptr;
}

// Whole ticks (truncated), snapped to the nearest bar line of the map.
int32_t snapped(const MSignatureMap& map, double ticks)
{
    return map.snapToBar(msignature::toTicks(int64_t(std::trunc(ticks))), msignature::kNearest, 0);
}

// The map with the signatures at the given indices taken out the way the signature accessor takes
// them out: the later signatures move so that they keep their bar numbers.
std::vector<MSignaturePoint> withoutSignatures(std::vector<MSignaturePoint> points, std::vector<size_t> indices)
{
    for (size_t n = indices.size(); n-- > 0;) {
        const size_t i = indices[n];
        if (i > 0 && i + 1 < points.size()) {
            const MSignaturePoint& removed = points[i];
            const int64_t removedBar = msignature::barLength(removed.numerator, removed.denominator);
            const int64_t previousBar = msignature::barLength(points[i - 1].numerator, points[i - 1].denominator);
            const int64_t bars = (int64_t(points[i + 1].position) - removed.position) / removedBar;
            const int64_t shift = (previousBar - removedBar) * bars;
            for (size_t later = i + 1; later < points.size(); ++later)
                points[later].position = msignature::toTicks(points[later].position + shift);
        }
        points.erase(points.begin() + std::ptrdiff_t(i));
    }
    return points;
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
    FSharedPtr<MAccessor> refused(given);
    MSignatureTrackEvent* track = trackOf(context);
    MDataNode* node = context ? context->getNode() : nullptr;
    if (given || !track || !node || !(length > 0.0))
        return false;
    const double s = context->fromSeconds(at);
    const double e = context->fromSeconds(at + length);
    const MSignatureMap map = track->getMap();
    const int32_t shift = snapped(map, e - kSnapNudge) - snapped(map, s + kSnapNudge);

    FSharedPtr<MSignatureListCommand> command(new MSignatureListCommand(static_cast<MSignatureTrackNode*>(node)));
    {
        FSharedPtr<MAccessor> accessor(node->createAccessor(MAccessor::kRead));
        if (!accessor)
            return false;
        accessor->getNext(); // the first signature stays at 0
        while (MEvent* event = accessor->getNext()) {
            auto* signature = static_cast<MTimeSignatureEvent*>(event);
            const double p = signature->getStart();
            if (p <= s || isNearlyEqual(p, s))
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
        builder.addCommand(command.detach());
    return true;
}

bool MSignatureTrackEditMethods::deleteTime(MCommandBuilder& builder, MContext* context, double from,
                                            double length, bool testOnly, bool, MAccessor* given)
{
    FSharedPtr<MAccessor> refused(given);
    MSignatureTrackEvent* track = trackOf(context);
    MDataNode* node = context ? context->getNode() : nullptr;
    if (given || !track || !node || !(length > 0.0))
        return false;
    const double s = context->fromSeconds(from);
    const double e = context->fromSeconds(from + length);

    std::vector<MTimeSignatureEvent*> inside;
    std::vector<MTimeSignatureEvent*> after;
    std::vector<size_t> insideIndices; // in the map's points
    MTimeSignatureEvent* lastBefore = nullptr;
    std::vector<MSignaturePoint> points;
    {
        FSharedPtr<MAccessor> accessor(node->createAccessor(MAccessor::kRead));
        if (!accessor)
            return false;
        while (MEvent* event = accessor->getNext()) {
            auto* signature = static_cast<MTimeSignatureEvent*>(event);
            points.push_back(signature->getPoint());
            if (!signature->canEditOthers())
                continue;
            const double p = signature->getStart();
            if (p > s || isNearlyEqual(p, s)) {
                if (testOnly)
                    return true;
                if (p < e) {
                    inside.push_back(signature);
                    insideIndices.push_back(points.size() - 1);
                } else {
                    after.push_back(signature);
                }
            } else {
                lastBefore = signature;
            }
        }
    }
    if (testOnly)
        return false;

    // Bars are counted on the map as it stands, the shift on a copy without the inside signatures.
    const MSignatureMap current(points);
    TBarPosition r0;
    TBarPosition r1;
    current.getBarPosition(snapped(current, s + kSnapNudge), r0);
    current.getBarPosition(snapped(current, e - kSnapNudge), r1);
    int64_t shift = 0;
    if (!after.empty()) {
        const MSignatureMap remaining(inside.empty() ? points : withoutSignatures(points, insideIndices));
        shift = int64_t(remaining.getMusicalPosition(r1.bar, 0, 0)) - remaining.getMusicalPosition(r0.bar, 0, 0);
    }

    FSharedPtr<MSignatureListCommand> command(new MSignatureListCommand(static_cast<MSignatureTrackNode*>(node)));
    for (MTimeSignatureEvent* signature : inside)
        command->addRemoval(signature);
    bool needSignature = true;
    if (!after.empty() && shift > 0) {
        const double firstAfter = after.front()->getPosition();
        if (lastBefore && isNearlyEqual(lastBefore->getPosition(), firstAfter - double(shift))) {
            command->addRemoval(lastBefore);
            needSignature = false;
        } else if (isNearlyEqual(firstAfter, e)) {
            needSignature = false;
        }
        for (MTimeSignatureEvent* signature : after)
            command->addMove(signature, msignature::toTicks(int64_t(signature->getPosition()) - shift));
    }
    if (!inside.empty() && needSignature)
        command->addInsertion(new MTimeSignatureEvent(r0.barStart, r1.numerator, r1.denominator));
    if (!command->isEmpty())
        builder.addCommand(command.detach());
    return true;
}
