// GToolPopup: every tool of a tool group as a small grid of buttons in a popup window at the mouse;
// the choice goes back to the group.
#pragma once

#include "frame/gui/core/uwindow.h"

class GToolGroup;

// A borderless popup (closing releases the window's own reference). Its buttons hold references
// to the group's tools. Main thread.
class GToolPopup : public UWindow {
    OX_CLASS(GToolPopup, UWindow)
public:
    GToolPopup() : GToolPopup(nullptr) {}
    // Builds the buttons and shows the popup about centred under the mouse.
    explicit GToolPopup(GToolGroup* group);
    GToolPopup(const GToolPopup& other) = default;

    // "Set Tool" from a button: the popup closes and the group switches on its button for the tool.
    int32_t handleMessage(FMessage& message) override;
    // Any release of the mouse over the popup closes it.
    bool onMouseUp(const UPoint& where) override;
    GToolGroup* getGroup() const { return group_; }

    // Tools per row for a count of tools: up to 4 in one row, otherwise the larger half.
    static int32_t toolsPerRow(int32_t count);

private:
    GToolGroup* group_ = nullptr; // not retained
};
