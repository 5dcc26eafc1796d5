// MAutomationTrackEvent: the track event of one automation track.
#pragma once

#include "engine/mtrackevent.h"

// Held by an automation node's list (or, in older files, by a project's track list). Main thread.
class MAutomationTrackEvent : public MTrackEvent {
    OX_CLASS(MAutomationTrackEvent, MTrackEvent)
public:
    MAutomationTrackEvent() { setTrackFlags(kAutomationTrack, true); }
    MAutomationTrackEvent(MDataNode* node, MTrack* track) : MTrackEvent(node, track)
    {
        setTrackFlags(kAutomationTrack, true);
    }

    bool isAutomationTrack() const override { return true; }
};
