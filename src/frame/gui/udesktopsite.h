// UDesktopSite: the controller's questions answered by the process-wide desktop's window planes.
#pragma once

#include "frame/gui/ucontrollersite.h"

// The controller's own default site (a member of it); main thread. Without a desktop it answers as
// a program without windows.
class UDesktopSite : public UControllerSite {
public:
    UView* getFrontModalWindow() override;
    UView* getFrontWindow() override;
    UView* getFrontFullScreenWindow() override;
    UView* findWindowAt(const UPoint& screen) override;
    void setModalPlane(UView* window, bool in) override;
    bool closeAllWindows() override;
};
