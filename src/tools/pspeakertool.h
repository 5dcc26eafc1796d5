// PSpeakerTool, the play tool of the editors with audio: it makes no manipulator of its own; the
// audio views recognise it by class name and play from the click while the mouse is held.
#pragma once

#include "frame/graphed/edit/gtool.h"

// Made by an editor for its tool group; reference counted like every tool. Main thread.
class PSpeakerTool : public GTool {
    OX_CLASS(PSpeakerTool, GTool)
public:
    // Sizes selected events at their handles, as the select tool does.
    explicit PSpeakerTool(GViewer* owner = nullptr) : GTool(owner) { flags_ |= kSizes; }

    UCursor* getCursor(const UPoint& where) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    const char* getName() const override { return "Play Tool"; }
};
