// PTimeEditFrame, the frame view of one edit unit of a time editor: the unit's header cells, its
// scrolled event area and right-column cells; a width change of the event area is announced to the
// window's controller so that every lane keeps one header width.
#pragma once

#include "frame/graphed/edit/geditctrler.h"

// A view like any other (reference counted, in the window's view tree); registered as its unit's
// frame. Main thread.
class PTimeEditFrame : public GEditFrame {
    OX_CLASS(PTimeEditFrame, GEditFrame)
public:
    PTimeEditFrame() = default;
    PTimeEditFrame(const URect& rect, GEditUnitController* unit);

    // The child gets the rectangle; a moved left edge of the event area becomes the window's new
    // header width ("WorkArea Insets"), and any width change relays out the controller's units.
    bool setChildSize(UView* child, const URect& frame, bool invalidate) override;
    void sizeChanged(const URect& oldClientRect) override;
};
