// UWindowMenu: building the Window menu, keeping its list of windows, and its commands.
#include "frame/gui/core/uwindowmenu.h"

#include <algorithm>
#include <iterator>

#include "frame/base/fcast.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowmanager.h"

namespace {
UTranslatableString gWindow("Window");
UTranslatableString gClose("Close");
UTranslatableString gCloseAll("Close All");
UTranslatableString gMinimizeAll("Minimize All");
UTranslatableString gRestoreAll("Restore All");
UTranslatableString gTileHorizontally("Tile Horizontally");
UTranslatableString gTileVertically("Tile Vertically");
UTranslatableString gCascade("Cascade");
UTranslatableString gWindows("Windows...");

constexpr const char* kBrowserClass = "GWindowsBrowserWindow";
constexpr const char* kBrowserDialogClass = "GWindowsBrowserDialog";

// The window manager takes its commands, whose table is registered once with the command manager.
void startWindowManager()
{
    UWindowManager::install();
    UWindowManager::registerCommands();
}

// An owner that counts for indenting: neither missing, nor the desktop, nor the bar's window.
bool isRealOwner(const UWindow* owner, const UWindow* barWindow)
{
    return owner && owner != UDesktop::get() && owner != barWindow;
}
} // namespace

// Fixed: its items are always enabled and never asked (a menu is made without the flag, then given it).
UWindowMenu::UWindowMenu(const char* title) : UMenu(title, 0) { setFlags(UMenu::kFixed, true); }

bool UWindowMenu::createWindowMenu(UMenuBar* bar, bool withLayouts)
{
    if (!bar || find(bar))
        return false;
    auto* menu = new UWindowMenu(gWindow.getText());
    menu->addItem(gClose.getText(), kCloseTag, menu);
    menu->addItem(gCloseAll.getText(), kCloseAllTag, menu);
    menu->addItem(gMinimizeAll.getText(), kMinimizeAllTag, menu);
    menu->addItem(gRestoreAll.getText(), kRestoreAllTag, menu);
    menu->addItem(UMenuItem::kSeparatorText);
    menu->addItem(gTileHorizontally.getText(), kTileHorizontallyTag, menu);
    menu->addItem(gTileVertically.getText(), kTileVerticallyTag, menu);
    menu->addItem(gCascade.getText(), kCascadeTag, menu);
    if (withLayouts) {
        startWindowManager();
        menu->addItem(UMenuItem::kSeparatorText);
        menu->addSubMenu(UWindowManager::getInstance().createLayoutsMenu());
    }
    menu->addItem(gWindows.getText(), kBrowserTag, menu);
    menu->addItem(UMenuItem::kSeparatorText);
    menu->fixedCount_ = menu->countItems();
    if (!bar->addMenu(menu)) {
        menu->release();
        return false;
    }
    return true;
}

UWindowMenu* UWindowMenu::find(UMenuBar* bar)
{
    for (int32_t i = 0; bar && i < bar->countMenus(); ++i)
        if (auto* menu = dynamic_cast<UWindowMenu*>(bar->getMenu(i)))
            return menu;
    return nullptr;
}

void UWindowMenu::addWindow(UMenuBar* bar, UWindow* window)
{
    if (UWindowMenu* menu = find(bar))
        menu->addWindow(window);
}

void UWindowMenu::removeWindow(UMenuBar* bar, UWindow* window)
{
    if (UWindowMenu* menu = find(bar))
        menu->removeWindow(window);
}

void UWindowMenu::renameWindow(UMenuBar* bar, UWindow* window)
{
    if (UWindowMenu* menu = find(bar))
        menu->renameWindow(window);
}

int32_t UWindowMenu::handleBarMessage(UMenuBar* bar, FMessage& message)
{
    if (!message.isId(UMenuItem::kExecute))
        return 0;
    UWindowMenu* menu = find(bar);
    if (!menu)
        return -1;
    menu->runCommand(message.getInt("Tag"));
    return 1;
}

int32_t UWindowMenu::handleMessage(FMessage& message)
{
    if (message.isId(UMenuItem::kExecute)) {
        runCommand(message.getInt("Tag"));
        return 1;
    }
    return UMenu::handleMessage(message);
}

// --- The list of windows ---

UWindow* UWindowMenu::barWindow() const
{
    CmObject* owner = getOwner();
    auto* bar = fCast<UMenuBar>(owner);
    return bar ? bar->getWindow() : nullptr;
}

bool UWindowMenu::isIndented() const
{
    if (!UDesktop::isSingleWindowMode())
        return true;
    UWindow* window = barWindow();
    return window && (window->getState() & UWindow::kOwnWindowList) != 0;
}

std::string UWindowMenu::entryText(UWindow* window) const
{
    std::string text;
    if (isIndented()) {
        UWindow* stop = barWindow();
        for (UWindow* owner = window->getOwnerWindow(); isRealOwner(owner, stop); owner = owner->getOwnerWindow())
            text += "  ";
    }
    return text + window->getName();
}

int32_t UWindowMenu::countEntries() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < countItems(); ++i)
        count += getItem(i)->getTag() == kWindowTag ? 1 : 0;
    return count;
}

UWindow* UWindowMenu::entryWindow(int32_t position) const
{
    UMenuItem* item = getItem(position);
    if (!item || item->getTag() != kWindowTag)
        return nullptr;
    return static_cast<UWindow*>(item->getReceiver());
}

int32_t UWindowMenu::findEntry(const UWindow* window) const
{
    for (int32_t i = 0; i < countItems(); ++i)
        if (getItem(i)->getTag() == kWindowTag && getItem(i)->getReceiver() == window)
            return i;
    return -1;
}

void UWindowMenu::addWindow(UWindow* window)
{
    if (!window || findEntry(window) >= 0 ||
        std::find(overflow_.begin(), overflow_.end(), window) != overflow_.end())
        return;
    if (!isEnabled()) {
        setEnabled(true);
        CmObject* owner = getOwner();
        if (owner && owner->isKindOf<UMenuBar>())
            static_cast<UMenuBar*>(owner)->redraw();
    }
    const bool full = countEntries() >= kMaxEntries;
    const std::string text = entryText(window);
    UWindow* owner = window->getOwnerWindow();
    if (isRealOwner(owner, nullptr) && isIndented()) {
        // After the last entry that is the owner or one of the owner's own windows.
        int32_t position = -1;
        for (int32_t i = 0; i < countItems(); ++i) {
            for (UWindow* each = entryWindow(i); each; each = each->getOwnerWindow())
                if (each == owner) {
                    position = i + 1;
                    break;
                }
        }
        if (position >= 0 && position < countItems()) {
            if (full) {
                UWindow* last = entryWindow(countItems() - 1);
                if (last) {
                    overflow_.insert(overflow_.begin(), last);
                    removeItem(getItem(countItems() - 1));
                }
            }
            insertItem(position, text.c_str(), kWindowTag, window);
            return;
        }
    }
    if (full)
        overflow_.push_back(window);
    else
        addItem(text.c_str(), kWindowTag, window);
}

void UWindowMenu::removeWindow(UWindow* window)
{
    const auto waiting = std::find(overflow_.begin(), overflow_.end(), window);
    if (waiting != overflow_.end()) {
        overflow_.erase(waiting);
        return;
    }
    const int32_t position = findEntry(window);
    if (position >= 0)
        dropEntry(position);
}

void UWindowMenu::dropEntry(int32_t position)
{
    removeItem(getItem(position));
    if (!overflow_.empty()) {
        UWindow* next = overflow_.front();
        overflow_.erase(overflow_.begin());
        addWindow(next);
    }
}

void UWindowMenu::renameWindow(UWindow* window)
{
    const int32_t position = findEntry(window);
    if (position >= 0)
        getItem(position)->setText(entryText(window).c_str());
}

// --- Commands ---

std::vector<UWindow*> UWindowMenu::allWindows() const
{
    std::vector<UWindow*> windows;
    for (int32_t i = 0; i < countItems(); ++i)
        if (UWindow* window = entryWindow(i))
            windows.push_back(window);
    windows.insert(windows.end(), overflow_.begin(), overflow_.end());
    return windows;
}

bool UWindowMenu::runCommand(int32_t tag)
{
    switch (tag) {
    case kTileHorizontallyTag:
    case kTileVerticallyTag:
    case kCascadeTag:
        arrange(tag);
        return true;
    case kBrowserTag:
        openBrowser();
        return true;
    case kCloseAllTag:
        closeAll();
        return true;
    case kCloseTag: {
        UController* controller = UController::get();
        auto* active = controller ? dynamic_cast<UWindow*>(controller->getActiveWindow()) : nullptr;
        // A window that closed takes its entry along; one that stays keeps it.
        if (!active)
            return true;
        const int32_t position = findEntry(active);
        if (active->onCloseRequest() && position >= 0)
            dropEntry(position);
        return true;
    }
    case kMinimizeAllTag:
    case kRestoreAllTag:
        for (UWindow* window : allWindows())
            window->minimize(tag == kMinimizeAllTag);
        return true;
    default:
        return false;
    }
}

void UWindowMenu::arrange(int32_t tag)
{
    UDesktop* desktop = UDesktop::get();
    if (!desktop)
        return;
    std::vector<UWindow*> excluded;
    if (UWindow* browser = desktop->findWindow(kBrowserClass, nullptr))
        excluded.push_back(browser);
    if (tag == kCascadeTag)
        desktop->cascadeWindows(nullptr, &excluded);
    else
        desktop->tileWindows(tag == kTileHorizontallyTag, nullptr, &excluded);
}

void UWindowMenu::openBrowser()
{
    UDesktop* desktop = UDesktop::get();
    if (UWindow* browser = desktop ? desktop->findWindow(kBrowserClass, nullptr) : nullptr) {
        browser->bringToFront();
        return;
    }
    // The browser lives in the application layer: it is made by class name. With document windows
    // inside the frame it is a modal dialog; otherwise a window that shows itself.
    FClassRegistry* registry = FClassRegistry::get();
    if (!registry)
        return;
    if (UWindow::getLayerClient()) {
        if (auto dialog = FRef<UModalDialog>::adopt(fCast<UModalDialog>(registry->createObject(kBrowserDialogClass))))
            dialog->runModal();
    } else {
        registry->createObject(kBrowserClass); // the desktop holds it while it is open
    }
}

void UWindowMenu::closeAll()
{
    int32_t position = 0;
    while (position < countItems()) {
        UWindow* window = entryWindow(position);
        if (!window) {
            ++position;
            continue;
        }
        // A window that closes takes its entry along; the next one then stands at this position.
        // The window may be gone by then: only its address is compared.
        const CmObject* receiver = getItem(position)->getReceiver();
        if (window->onCloseRequest()) {
            if (getItem(position) && getItem(position)->getReceiver() == receiver)
                dropEntry(position);
        } else {
            ++position;
        }
    }
}
