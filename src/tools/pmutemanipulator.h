// PMuteManipulator, the mute tool's press: the clicked object and every object the mouse passes are
// handed to the viewer as ("Edit", "Mute Objects") or ("Edit", "Unmute Objects") and selected.
#pragma once

#include "frame/graphed/edit/gmanipulator.h"

// One mute press; the target is the viewer's selection. Main thread.
class PMuteManipulator : public GManipulator {
    OX_CLASS(PMuteManipulator, GManipulator)
public:
    PMuteManipulator() = default;
    // mutedNow: whether the clicked object is muted, so the gesture unmutes; otherwise it mutes.
    PMuteManipulator(GViewer* viewer, const UPoint& start, CmObject* first, bool mutedNow);
    PMuteManipulator(const PMuteManipulator& other);
    ~PMuteManipulator() override;

    bool track() override;
    // Hands the object to the viewer as one mute or unmute action.
    void muteObject(CmObject* object);
    bool mutes() const { return mute_; }

private:
    CmObject* first_ = nullptr; // not retained: the object under the click
    bool mute_ = true;
};
