// PMarkerTrackView: the marker track's row in the project window: it draws the markers, locators
// and cycle markers through its event image, hits them, and builds the row's control area.
#pragma once

#include "timeedit/rows/ptrackview.h"

class MMarkerTrackEvent;

// Shared like every view; made through the marker track's "Track View" component. Main thread.
// Keeps no copy of the markers: it reads the track whenever it draws or hits.
class PMarkerTrackView : public PTrackView {
    OX_CLASS(PMarkerTrackView, PTrackView)
public:
    // Hit and redraw width of a position marker or locator, right of its line.
    static constexpr int32_t kPointWidth = 10;

    PMarkerTrackView() : PMarkerTrackView(nullptr, nullptr) {}
    PMarkerTrackView(MTrackEvent* track, MContext* context);
    PMarkerTrackView(const PMarkerTrackView& other);

    // The "Track View" and "Track Control View" components of marker tracks; start-up.
    static bool registerComponents();
    // The skin's "MarkerTrackControls" with the track's controller; null without the template.
    static CmObject* createControls(CmObject* track, void* context);

    // A change of the markers redraws from the changed range's start to the right edge.
    void update(CmObject* sender, int32_t code) override;
    // The last marker in start order whose span holds the point's x.
    CmObject* findObjectAt(const UPoint& where) override;
    bool getSelectionRect(GSelection* selection, URect& out) override;
    bool drawEvents(UDrawDevice& port, const URect& update) override;
    // From the start x: 10 pixels for a point event, to the end x + 2 for a range marker.
    bool getEventRect(MEvent* event, MContext* context, URect& out) override;

    // The x of a time of the context's domain.
    int32_t xOf(MContext* context, double local) const;
};
