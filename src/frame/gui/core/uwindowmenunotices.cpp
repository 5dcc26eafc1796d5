// UWindowMenu: which menu bars hear of windows that open, close or are renamed.
#include <algorithm>
#include <vector>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowmenu.h"

namespace {
UMenuBar* mainBar()
{
    UController* controller = UController::get();
    return controller ? controller->getMenuBar() : nullptr;
}

std::vector<UMenuBar*> barsOf(UWindow* owner, bool withMainBar)
{
    std::vector<UMenuBar*> bars;
    const auto add = [&bars](UMenuBar* bar) {
        if (bar && std::find(bars.begin(), bars.end(), bar) == bars.end())
            bars.push_back(bar);
    };
    const auto isWindow = [](UWindow* w) { return w && w != UDesktop::get(); };
    if (!UDesktop::isSingleWindowMode() || !isWindow(owner) || withMainBar)
        add(mainBar());
    if (UDesktop::isSingleWindowMode() && isWindow(owner)) {
        add(owner->getMenuBar());
        for (UWindow* up = owner->getOwnerWindow(); isWindow(up); up = up->getOwnerWindow())
            if (up->getState() & UWindow::kOwnWindowList)
                add(up->getMenuBar());
    }
    return bars;
}
} // namespace

void UWindowMenu::windowAdded(UWindow* owner, UWindow* window)
{
    if (!window)
        return;
    for (UMenuBar* bar : barsOf(owner, false))
        addWindow(bar, window);
}

void UWindowMenu::windowRemoved(UWindow* owner, UWindow* window)
{
    if (!window)
        return;
    for (UMenuBar* bar : barsOf(owner, true))
        removeWindow(bar, window);
}

void UWindowMenu::windowRenamed(UWindow* window)
{
    if (!window)
        return;
    for (UMenuBar* bar : barsOf(window->getOwnerWindow(), false))
        renameWindow(bar, window);
}
