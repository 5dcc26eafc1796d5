// PAutoTrackView: the row view of an automation track in the project window's track list.
#pragma once

#include "timeedit/rows/ptrackview.h"

class MContext;
class MTrackEvent;

// Shared like every view; made through the "Track View" component of automation tracks, also
// for the row of a device track that shows one of its automation tracks. Main thread.
class PAutoTrackView : public PTrackView {
    OX_CLASS(PAutoTrackView, PTrackView)
public:
    PAutoTrackView() = default;
    PAutoTrackView(MTrackEvent* track, MContext* context) : PTrackView(track, context) {}
    PAutoTrackView(const PAutoTrackView& other) = default;
};
