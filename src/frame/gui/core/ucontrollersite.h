// UControllerSite: what the controller asks of the desktop's window planes and of the application
// while it routes keys, runs modal loops and quits.
#pragma once

#include "frame/gui/core/upoint.h"

class UView;
struct UKeyCode;

// Installed on the controller by whoever builds the desktop (the application, or a test); not owned
// by the controller, and it outlives the controller's loops. Main thread. The defaults stand for a
// program without windows and an application that agrees to everything.
class UControllerSite {
public:
    virtual ~UControllerSite() = default;

    // Front windows of the modal, normal and full-screen planes; null when a plane is empty.
    virtual UView* getFrontModalWindow() { return nullptr; }
    virtual UView* getFrontWindow() { return nullptr; }
    virtual UView* getFrontFullScreenWindow() { return nullptr; }
    // The shortcuts of the window's own menu bar; true when a menu item took the key.
    virtual bool handleMenuShortcut(UView* window, const UKeyCode& key) { (void)window; (void)key; return false; }
    // The window of the program at a screen point, or null.
    virtual UView* findWindowAt(const UPoint& screen) { (void)screen; return nullptr; }

    // A window enters (true) or leaves (false) the modal plane.
    virtual void setModalPlane(UView* window, bool in) { (void)window; (void)in; }
    // The active window: the site keeps it (the desktop, beside its planes), the controller asks.
    // The default keeps it here, for a program without a desktop.
    virtual UView* getActiveWindow() { return activeWindow_; }
    virtual void setActiveWindow(UView* window, bool active)
    {
        if (active)
            activeWindow_ = window;
        else if (activeWindow_ == window)
            activeWindow_ = nullptr;
    }
    // Asks every window to close for quitting; false when one refused.
    virtual bool closeAllWindows() { return true; }

    // The application: its key handler (the last receiver of a key) and its consent to quit, which
    // may ask the user to save.
    virtual bool applicationKeyDown(const UKeyCode& key) { (void)key; return false; }
    virtual bool applicationCanQuit() { return true; }

private:
    UView* activeWindow_ = nullptr; // not retained; the controller's forgetView clears it
};
