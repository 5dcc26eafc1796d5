// The players' walk: a play-time stretch split at the cycle's right locator, the events of tracks,
// parts and nodes that fall into it, and their play events moved into play time.
#include "engine/mplayer.h"

#include <cmath>

#include "devices/pevent.h"
#include "engine/commands/maccessor.h"
#include "engine/maudiblefilter.h"
#include "engine/mdatanode.h"
#include "engine/mpartevent.h"
#include "engine/mplaycontext.h"
#include "engine/mtrackevent.h"
#include "engine/mtrack.h"
#include "frame/base/fref.h"

namespace {

// Accessors of all but the top level start this much before the stretch.
constexpr double kSeekMargin = 0.001;

bool isBefore(double a, double b) { return a < b && !MPlayer::isNear(a, b); }

// The play context of an event inside the parent's node. The focus context is already the context
// of its own event (the root): deriving it again would count the root's start twice.
MPlayContext* deriveContext(const MContext* parent, MEvent* event)
{
    if (parent && parent->getEvent() == event)
        return new MPlayContext(*parent);
    return new MPlayContext(parent, event);
}

// Limits the end of a play event to a time.
void limitEnd(PEvent* event, double end)
{
    if (event->getEnd() > end)
        event->trimEnd(event->getEnd() - end);
}

} // namespace

bool MPlayer::collectWindow(double from, double to, MPlayWindow& window, int32_t chase)
{
    // A stretch without finite ends would never finish its repetitions.
    if (!std::isfinite(from) || !std::isfinite(to) || !isActive())
        return false;
    MPlayContext owner(*focusOwner_);
    MEvent* target = focusTarget_;
    const double playTo = to;
    double remaining = to - from;
    from -= window.displacement();
    to -= window.displacement();
    window.songStart = from;
    const double left = window.left.getValue();
    const double right = window.right.getValue();
    const double cycle = window.cycleLength.getValue();
    if (!window.cycleOn || isBefore(to, right)) {
        collectEvents(target, &owner, from, to, window, chase);
        window.wrapped = false;
    } else {
        collectEvents(target, &owner, from, right, window, chase);
        remaining -= right - from;
        to -= cycle;
        ++window.count;
        window.wrapped = true;
        cycleWrapped(window);
        while (remaining > 0.0) {
            if (to > right || isNear(to, right)) {
                collectEvents(target, &owner, left, right, window, chase);
                remaining -= cycle;
                to -= cycle;
                ++window.count;
                cycleWrapped(window);
            } else {
                collectEvents(target, &owner, left, to, window, chase);
                window.wrapped = false;
                break;
            }
        }
    }
    window.end = TTime(TTimeDomain::seconds(), playTo);
    return true;
}

bool MPlayer::soloHides(const MContext* context, MEvent* event) const
{
    if ((flags_ & kIgnoresEditorSolo) || !isEditorSoloOn(context->getRoot()))
        return false;
    // Parts play when their own content is marked, other events when the node holding them is.
    // The main thread sets the marks before it switches the solo on (both atomic), so what was
    // marked then is seen here.
    MDataNode* node = event->isPart() ? event->getNode() : context->getNode();
    return !node || !(node->getState() & MDataNode::kOpenInEditor);
}

bool MPlayer::collectEvents(MEvent* event, const MContext* parent, double from, double to, MPlayWindow& window,
                            int32_t chase)
{
    if (!event)
        return false;
    FRef<MPlayContext> context = FRef<MPlayContext>::adopt(deriveContext(parent, event));
    MAudibleFilter audible; // outlives the accessor that uses it
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(event->createNodeAccessor(MAccessor::kRead));
    if (!accessor)
        return false;
    accessor->setFilter(&audible);
    MTrackEvent* owningTrack = context->getTrackEvent();
    if (owningTrack && owningTrack->isAutomationTrack())
        accessor->seekTime(context->fromSeconds(from - kSeekMargin));

    while (MEvent* item = accessor->getNext()) {
        const double start = context->getStartSeconds(item);
        if (start > to || isNear(start, to))
            break;
        if (item->isTrack()) {
            auto* track = static_cast<MTrackEvent*>(item);
            if (playsTrack(track))
                collectTrackEvent(track, context.get(), start, from, to, window, chase);
            collectAutomation(track, context.get(), from, to, window, chase);
            continue;
        }
        if (soloHides(context.get(), item))
            continue;
        const double end = context->getEndSeconds(item);
        const bool filtered = window.trackFilter && window.trackFilter != context->getTrack();
        if (item->isPart()) {
            if (end > from && start < to && item->getNode() && !filtered)
                collectPart(static_cast<MPartEvent*>(item), context.get(), from, to, window, chase);
            continue;
        }
        if (end < from || isNear(end, from))
            continue;
        // Events already sounding are only chased, or taken up again at the cycle's start.
        if (chase == 0 && isBefore(start, from) && !(window.cycleOn && window.wrapped))
            continue;
        if (filtered)
            continue;
        playEvent(item, accessor->getCurrent(), context.get(), from, to, window, chase);
    }
    return true;
}

bool MPlayer::collectTrackEvent(MTrackEvent* track, const MContext* context, double start, double from, double to,
                                MPlayWindow& window, int32_t chase)
{
    if (start > from || isNear(start, from))
        trackReached(track, window, context, chase);
    if (track->getNode())
        collectEvents(track, context, from, to, window, chase);
    return true;
}

void MPlayer::collectAutomation(MTrackEvent* track, const MContext* context, double from, double to,
                                MPlayWindow& window, int32_t chase)
{
    if (!track->getAutomationNode())
        return;
    MAudibleFilter audible;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->createAutomationAccessor(MAccessor::kRead));
    if (!accessor)
        return;
    accessor->setFilter(&audible);
    // The automation tracks lie in the track's own time.
    FRef<MPlayContext> trackContext = FRef<MPlayContext>::adopt(new MPlayContext(context, track));
    while (MEvent* item = accessor->getNext()) {
        if (!item->isTrack())
            continue;
        auto* automation = static_cast<MTrackEvent*>(item);
        if (!playsTrack(automation))
            break;
        collectTrackEvent(automation, trackContext.get(), trackContext->getStartSeconds(automation), from, to,
                          window, chase);
    }
}

bool MPlayer::playEvent(MEvent* event, MEvent* next, const MContext* context, double, double, MPlayWindow& window,
                        int32_t chase)
{
    PEvent* play = createPlayEvent(context, event);
    if (!play)
        return false;
    play->reserved = chase; // the chase pass that made it
    play->source = context->getTrack();
    play->flags = next ? uint16_t(play->flags | 0x8) : uint16_t(play->flags & ~0x8);
    if (window.cycleOn) {
        const double left = window.left.getValue();
        // In a repetition, what sounds across the left locator starts there.
        if (window.count != 0 && play->getEnd() > left && play->getTime() < left)
            play->moveStart(left - play->getTime());
        limitEnd(play, window.right.getValue());
    }
    play->setTime(play->getTime() + window.displacement());
    deliver(window, context, play);
    play->release();
    return true;
}

void MPlayer::deliverPartEvent(PEvent* play, MPartEvent* part, const MContext* context, MPlayWindow& window,
                               int32_t chase)
{
    if (window.cycleOn)
        limitEnd(play, window.right.getValue());
    play->setTime(play->getTime() + window.displacement());
    play->source = part;
    play->reserved = chase; // the chase pass that made it
    deliver(window, context, play);
}

bool MPlayer::collectPart(MPartEvent* part, const MContext* parent, double from, double to, MPlayWindow& window,
                          int32_t chase)
{
    if (!part || !parent)
        return false;
    FRef<MPlayContext> context = FRef<MPlayContext>::adopt(new MPlayContext(parent, part));
    const double partStart = parent->getStartSeconds(part);
    const double partEnd = parent->getEndSeconds(part);
    MTrackEvent* trackEvent = parent->getTrackEvent();
    const bool strict = trackEvent && (trackEvent->getTrackFlags() & MTrackEvent::kStrict);
    MDataNode* node = context->getNode();
    MAudibleFilter audible;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kRead) : nullptr);
    if (!accessor)
        return false;
    accessor->setFilter(&audible);
    const bool wrappedCycle = window.cycleOn && window.wrapped;
    if (!(wrappedCycle && part->chaseAtCycleStart()))
        accessor->seekTime(context->fromSeconds(from - kSeekMargin));
    const double left = window.left.getValue();

    // Events that began before the stretch: only after a wrap do they sound again from the left
    // locator on.
    while (MEvent* item = accessor->getCurrent()) {
        double start = context->getStartSeconds(item);
        if (!isBefore(start, from))
            break;
        accessor->getNext();
        if (isBefore(start, partStart)) {
            if (strict)
                continue;
            start = partStart;
        }
        const double end = context->getEndSeconds(item);
        if (end < partStart || !wrappedCycle)
            continue;
        if (!(start < left && end > left && !isNear(end, left)))
            continue;
        PEvent* play = createPlayEvent(context.get(), item);
        if (!play)
            continue;
        play->moveStart(left - play->getTime());
        if (!item->isPointEvent()) {
            limitEnd(play, partEnd);
            if (play->getTime() < partStart)
                play->moveStart(partStart - play->getTime());
        }
        play->flags = accessor->getCurrent() ? uint16_t(play->flags | 0x8) : uint16_t(play->flags & ~0x8);
        deliverPartEvent(play, part, context.get(), window, chase);
        play->release();
    }

    const double earliest = partStart + context->getDelay().getValueIn(TTimeDomain::seconds());
    while (MEvent* item = accessor->getNext()) {
        const double start = context->getStartSeconds(item);
        if (start > to || isNear(start, to) || start > partEnd || isNear(start, partEnd))
            break;
        // The pre-roll chases only what the event kind wants chased.
        if (chase != 0 && !item->passesFilter(partEnd < to ? 1 : 0))
            continue;
        if (isBefore(start, partStart) && strict)
            continue;
        if (!strict && context->getEndSeconds(item) < partStart)
            continue;
        PEvent* play = createPlayEvent(context.get(), item);
        if (!play)
            continue;
        play->flags = accessor->getCurrent() ? uint16_t(play->flags | 0x8) : uint16_t(play->flags & ~0x8);
        if (!strict)
            limitEnd(play, partEnd);
        if (play->getTime() < earliest)
            play->moveStart(earliest - play->getTime());
        if (play->getLength() >= 0.0)
            deliverPartEvent(play, part, context.get(), window, chase);
        play->release();
    }
    return true;
}
