// PZoomTool, the event editors' zoom tool: a click zooms in around the time clicked, an Alt-click
// zooms out, Ctrl-click or a double click goes back to the view before the last drag zoom, and a
// drag zooms to the dragged range.
#pragma once

#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/urect.h"

class PTimeEditController;
class TTime;

// Made by an editor for its tool group; reference counted like every tool. Main thread.
class PZoomTool : public GTool {
    OX_CLASS(PZoomTool, GTool)
public:
    explicit PZoomTool(GViewer* owner = nullptr) : GTool(owner) {}

    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    // A drag's rubber band zooms to its range.
    bool endManipulation(GManipulator* manipulator) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Zoom Tool"; }

    // The vertical span a zoom out asks for: a quarter of the height more above (moved down when it
    // would start above 0), then a quarter of that more below.
    static URect getZoomOutRect(const URect& visible);

private:
    // Back to the range before the last drag zoom, or out by a quarter up and down and twice in time.
    static void goBack(GViewer* viewer, PTimeEditController& controller, const TTime& around);
};
