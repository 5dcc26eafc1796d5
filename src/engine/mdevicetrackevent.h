// MDeviceTrackEvent: the track event of one device node of the studio, whose automation node holds
// the curves of the node's parameters.
#pragma once

#include "devices/pportaddress.h"
#include "engine/mtrackevent.h"

// Held by a track list like every track event. Main thread.
class MDeviceTrackEvent : public MTrackEvent {
    OX_CLASS(MDeviceTrackEvent, MTrackEvent)
public:
    static constexpr uint32_t kMinRowsId = mFourCC("MinR");

    MDeviceTrackEvent();
    // A new track for the root and address, an empty list node, a new automation node.
    MDeviceTrackEvent(MRoot* root, const PPortAddress& address, int32_t kind);
    // From the device side of an older automation track: a track made from it (its channel setup
    // taken over), whose address is reset; the automation node it belongs to, or a new one.
    explicit MDeviceTrackEvent(MTrack* automationTrack);

    int32_t getKind() const { return kind_; }

private:
    void markDefaults();

    int32_t kind_ = 0;
};
