// UDesktopSite: the controller's questions about windows, answered from the desktop's planes.
#pragma once

#include "frame/gui/core/ucontrollersite.h"

// Made by whoever builds the desktop (the application, or a test) and installed on the controller
// with UController::setSite; it must outlive that installation. Main thread. Without a desktop it
// answers like the controller's default site.
class UDesktopSite : public UControllerSite {
public:
    // The editing application's key operation, which takes over from the default below (it runs
    // the command bound to the key); set where the program starts. Null restores the default.
    using KeyHandler = bool (*)(const UKeyCode& key);
    static void setApplicationKeyHandler(KeyHandler handler);
    // The application's consent to quit (it may ask the user to save); set where the program starts.
    // Without one the application always agrees.
    using QuitCheck = bool (*)();
    static void setApplicationQuitCheck(QuitCheck check);

    // The shortcuts of the window's own menu bar.
    bool handleMenuShortcut(UView* window, const UKeyCode& key) override;
    // The handler above when set; else the main menu bar's shortcuts, but not while a modal window
    // is in front and not for keys without a character.
    bool applicationKeyDown(const UKeyCode& key) override;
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
    bool applicationCanQuit() override;
};
