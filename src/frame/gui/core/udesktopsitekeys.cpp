// The desktop's answers to the controller about keys: menu shortcuts and the application's key
// operation, the last receiver of a key.
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/uwindow.h"

namespace {
UDesktopSite::KeyHandler applicationKeyHandler = nullptr;
} // namespace

void UDesktopSite::setApplicationKeyHandler(KeyHandler handler) { applicationKeyHandler = handler; }

bool UDesktopSite::handleMenuShortcut(UView* window, const UKeyCode& key)
{
    if (!window || !window->isKindOf<UWindow>())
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
