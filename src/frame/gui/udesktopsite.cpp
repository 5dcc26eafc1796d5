// The desktop's answers to the controller.
#include "frame/gui/udesktopsite.h"

#include "frame/gui/udesktop.h"
#include "frame/gui/uwindow.h"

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

void UDesktopSite::setModalPlane(UView* window, bool in)
{
    UDesktop* desktop = UDesktop::get();
    if (!desktop || !window || !window->isKindOf("UWindow"))
        return;
    auto* w = static_cast<UWindow*>(window);
    if (in)
        desktop->addToPlane(UDesktop::kModalPlane, w);
    else
        desktop->removeWindow(w);
}

bool UDesktopSite::closeAllWindows()
{
    UDesktop* desktop = UDesktop::get();
    return desktop ? desktop->closeAllWindows() : true;
}
