// The desktop's answers to the controller: front windows, the window at a point, the modal plane
// and closing everything when the program quits.
#include "frame/gui/core/udesktopsite.h"

#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindowplane.h"

UView* UDesktopSite::getFrontModalWindow()
{
    UDesktop* desktop = UDesktop::get();
    return desktop ? desktop->getFrontModalWindow() : nullptr;
}

UView* UDesktopSite::getFrontWindow()
{
    UDesktop* desktop = UDesktop::get();
    return desktop ? desktop->getFrontNormalWindow() : nullptr;
}

UView* UDesktopSite::getFrontFullScreenWindow()
{
    UDesktop* desktop = UDesktop::get();
    return desktop ? desktop->getFrontFullScreenWindow() : nullptr;
}

UView* UDesktopSite::findWindowAt(const UPoint& screen)
{
    UDesktop* desktop = UDesktop::get();
    return desktop ? desktop->findViewAt(screen) : nullptr;
}

void UDesktopSite::setModalPlane(UView* view, bool in)
{
    UDesktop* desktop = UDesktop::get();
    auto* window = dynamic_cast<UWindow*>(view);
    if (!desktop || !window)
        return;
    if (in)
        desktop->getModalPlane()->addView(window);
    else
        desktop->getModalPlane()->removeView(window);
}

UView* UDesktopSite::getActiveWindow()
{
    UDesktop* desktop = UDesktop::get();
    if (desktop && desktop->getActiveWindow())
        return desktop->getActiveWindow();
    return UControllerSite::getActiveWindow();
}

void UDesktopSite::setActiveWindow(UView* view, bool active)
{
    UDesktop* desktop = UDesktop::get();
    auto* window = dynamic_cast<UWindow*>(view);
    if (desktop && window)
        desktop->storeActiveWindow(window, active);
    else
        UControllerSite::setActiveWindow(view, active);
}

namespace {
UDesktopSite::QuitCheck gQuitCheck = nullptr;
}

void UDesktopSite::setApplicationQuitCheck(QuitCheck check) { gQuitCheck = check; }

bool UDesktopSite::applicationCanQuit() { return !gQuitCheck || gQuitCheck(); }

bool UDesktopSite::closeAllWindows()
{
    UDesktop* desktop = UDesktop::get();
    return desktop ? desktop->closeAllWindows() : true;
}
