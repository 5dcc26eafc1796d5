// PGlueTool, the event editors' glue tool: a click on an event hands ("Edit", "Glue") with the event
// and the click point to the viewer, which decides what is glued.
#pragma once

#include "frame/graphed/edit/gtool.h"

// Made by an editor for its tool group (owner: the edit controller); reference counted. Main thread.
class PGlueTool : public GTool {
    OX_CLASS(PGlueTool, GTool)
public:
    explicit PGlueTool(GViewer* owner = nullptr) : GTool(owner) {}

    // Sends the glue action and answers a manipulator that only holds the press; null off an object.
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Glue Tool"; }
};
