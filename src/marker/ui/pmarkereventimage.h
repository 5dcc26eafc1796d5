// PMarkerEventImage: how the marker track's row draws one marker and what a click on the row does:
// select, recall a marker on a double click, select the range between markers, insert a marker.
#pragma once

#include "timeedit/editors/meventimage.h"

class MMarkerEvent;

// Owned by its marker track view. Main thread.
class PMarkerEventImage : public MEventImage {
    OX_CLASS(PMarkerEventImage, MEventImage)
public:
    explicit PMarkerEventImage(MTimeView* view = nullptr) : MEventImage(view) {}
    PMarkerEventImage(const PMarkerEventImage& other) = default;

    // Anything but a marker is not drawn.
    void draw(MEvent* event, MContext* context, UDrawDevice& port, const URect& rect, const URect& update,
              const URect& visible) override;
    GManipulator* createManipulator(GTool* tool, const UPoint& where) override;

    // A double click on a marker: locate to it, set the locators to it, or zoom to it.
    void recall(MEvent* marker, bool zoom);
    // A double click between markers: the event area selects the range from the start of the
    // last marker left of the point (0 without one) to the start of the first marker right of it.
    // Answers a manipulator that only holds the mouse; null when no marker lies right of the point
    // or the row is not in an event area.
    GManipulator* selectRangeBetween(const UPoint& where);

private:
    bool isSelectedForDrawing(MEvent* event) const;
    void drawPoint(MMarkerEvent* marker, UDrawDevice& port, const URect& rect, bool selected);
    void drawRange(MMarkerEvent* marker, UDrawDevice& port, const URect& rect, const URect& visible, bool selected);
};
