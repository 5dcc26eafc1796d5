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

    // Event flag 0x20 opens the track's row; 0x2000 marks a lane that never gets a row.
    static constexpr uint16_t kOpen = 0x20;
    static constexpr uint16_t kLane = 0x2000;
    void setOpen(bool open) { setFlag(kOpen, open); }
    bool isShown() const { return (getFlags() & (kOpen | kLane)) == kOpen; }
};
