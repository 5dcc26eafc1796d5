// UDesktop: the planes of top-level windows, for now only what stands in front of the panel plane and
// of the normal window plane.
#pragma once

#include "frame/base/cmobject.h"

// Process-wide, main thread only; never instantiated. Until the window layer exists the windows
// themselves are not known here: whoever shows a front window tells the desktop, and clears it
// before the window dies. The objects are not retained.
class UDesktop {
public:
    UDesktop() = delete;

    // The front window of the panel plane, or null.
    static CmObject* getFrontPanel();
    // The front window of the normal window plane, or null.
    static CmObject* getFrontWindow();

    static void setFrontPanel(CmObject* panel);
    static void setFrontWindow(CmObject* window);
};
