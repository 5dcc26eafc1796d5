// PDeviceTrackView: the row of a device track that shows none of its automation tracks.
#pragma once

#include "timeedit/rows/ptrackview.h"

// Shared like every view; made through the device track's "Track View" component. Main thread.
class PDeviceTrackView : public PTrackView {
    OX_CLASS(PDeviceTrackView, PTrackView)
public:
    // Used when the skin has no "deviceTrackBackground" colour.
    static constexpr int kFallbackColor = 6;

    PDeviceTrackView() = default;
    PDeviceTrackView(MTrackEvent* track, MContext* context) : PTrackView(track, context) {}
    PDeviceTrackView(const PDeviceTrackView& other) = default;

    // The row is filled in the skin's device track colour before the separators are drawn.
    bool drawEventBackground(UDrawDevice& port, const URect& update) override;
};
