// PMuteTool, the event editors' mute tool: a click mutes the event under it (or unmutes a muted one)
// and the drag does the same to every event it touches; a rubber band mutes, unmutes or toggles.
#pragma once

#include "frame/graphed/edit/gtool.h"

// Made by an editor for its tool group; reference counted like every tool. Main thread.
class PMuteTool : public GTool {
    OX_CLASS(PMuteTool, GTool)
public:
    explicit PMuteTool(GViewer* owner = nullptr) : GTool(owner) {}

    // A rubber band with the band keys held or off every object (when there is a selection), else
    // the mute stroke.
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    // A band that held objects hands them over as one mute action and leaves them selected.
    bool endManipulation(GManipulator* manipulator) override;
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Mute Tool"; }

    // The "Mute Tool" group of edit modifiers: "Rubberband Mute" Shift, "Rubberband Unmute" Ctrl.
    static bool registerModifiers();
};
