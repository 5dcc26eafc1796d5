// Automation nodes, their automation tracks and automation track events.
#include "engine/mautomationnode.h"

#include "engine/mautomationtrack.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MAutomationNode, 0)
OX_REGISTER_CLASS(MAutomationTrack, 0)
OX_REGISTER_CLASS(MAutomationTrackEvent, 0)

MAutomationNode::MAutomationNode(MRoot* root, const PPortAddress& address)
    : MTrackList("Automation"), track_(FRef<MAutomationTrack>::adopt(new MAutomationTrack(root, address, this)))
{
}

MAutomationNode::MAutomationNode(const MAutomationNode& other)
    : MTrackList(other),
      track_(FRef<MAutomationTrack>::adopt(
          new MAutomationTrack(other.track_->getRoot(), other.track_->getAddress(), this)))
{
}

MAutomationNode::~MAutomationNode()
{
    track_->setNode(nullptr);
}

bool MAutomationNode::addAutomationTrack(MTrackEvent* event)
{
    if (!event)
        return false;
    event->retain();
    if (insertEvent(event))
        return true;
    event->release();
    return false;
}

void MAutomationNode::setExpanded(bool expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    if (expanded) {
        bool anyShown = false;
        for (int32_t i = 0; i < countEvents() && !anyShown; ++i)
            if (auto* track = fCast<MAutomationTrackEvent>(getEventAt(i)))
                anyShown = track->isShown();
        if (!anyShown)
            if (auto* first = fCast<MAutomationTrackEvent>(getEventAt(0)))
                first->setOpen(true);
    }
    setFlags(kEventsChanged);
    changed(1);
}

MTrackEvent* MAutomationNode::getShownTrack()
{
    MAutomationTrackEvent* first = nullptr;
    for (int32_t i = 0; i < countEvents(); ++i) {
        auto* track = fCast<MAutomationTrackEvent>(getEventAt(i));
        if (!track)
            continue;
        if (track->getFlags() & MAutomationTrackEvent::kLane)
            return track;
        if (!first)
            first = track;
    }
    if (first)
        first->setFlag(MAutomationTrackEvent::kLane, true);
    return first;
}
