// UDesktopSite: the controller's questions about windows, answered from the desktop's planes.
#pragma once

#include "frame/gui/ucontrollersite.h"

// Made by whoever builds the desktop (the application, or a test) and installed on the controller
// with UController::setSite; it must outlive that installation. Main thread. Without a desktop it
// answers like the controller's default site.
class UDesktopSite : public UControllerSite {
public:
    UView* getFrontModalWindow() override;
    UView* getFrontWindow() override;
    UView* getFrontFullScreenWindow() override;
    UView* findWindowAt(const UPoint& screen) override;
    void setModalPlane(UView* window, bool in) override;
    // The desktop's active window; views that are not windows (and a missing desktop) fall back
    // to the default.
    UView* getActiveWindow() override;
    void setActiveWindow(UView* window, bool active) override;
    bool closeAllWindows() override;
};
