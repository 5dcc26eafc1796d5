// The desktop's answers to the controller about keys: menu shortcuts and the application's key
// operation, the last receiver of a key.
#include "frame/gui/uctrler.h"
#include "frame/gui/udesktopsite.h"
#include "frame/gui/ukeycode.h"
#include "frame/gui/umenubar.h"
#include "frame/gui/uwindow.h"

namespace {
UDesktopSite::KeyHandler applicationKeyHandler = nullptr;
} // namespace

void UDesktopSite::setApplicationKeyHandler(KeyHandler handler) { applicationKeyHandler = handler; }

bool UDesktopSite::handleMenuShortcut(UView* window, const UKeyCode& key)
{
    if (!window || !window->isKindOf("UWindow"))
        return false;
    UMenuBar* bar = static_cast<UWindow*>(window)->getMenuBar();
    return bar && bar->handleKey(key);
}

bool UDesktopSite::applicationKeyDown(const UKeyCode& key)
{
    if (applicationKeyHandler)
        return applicationKeyHandler(key);
    UController* controller = UController::get();
    UMenuBar* bar = controller ? controller->getMenuBar() : nullptr;
    if (!bar || getFrontModalWindow() || key.character == 0)
        return false;
    return bar->handleKey(key);
}
