// PScrubTool, the scrub tool of the editors with audio: it makes no manipulator of its own; the audio
// views recognise it by class name and scrub while the mouse is held.
#pragma once

#include "frame/graphed/edit/gtool.h"

// Made by an editor for its tool group; reference counted like every tool. Main thread.
class PScrubTool : public GTool {
    OX_CLASS(PScrubTool, GTool)
public:
    // Sizes selected events at their handles, as the select tool does.
    explicit PScrubTool(GViewer* owner = nullptr);

    // The skin's "curScrub", else the program's own scrub cursor.
    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Scrub Tool"; }
};
