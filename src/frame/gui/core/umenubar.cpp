// UMenuBar: the menus of a bar, their native titles, and where the bar shows.
#include "frame/gui/core/umenubar.h"

#include <unordered_map>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuclient.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowmenu.h"
#include "platform/window/menusystem.h"

OX_REGISTER_CLASS(UMenuBar, 1)

namespace {
uint32_t frameWindow = 0;

std::unordered_map<uint32_t, UMenuBar*>& shownBars()
{
    static std::unordered_map<uint32_t, UMenuBar*> bars;
    return bars;
}

platform::MenuSystem& menuBarMenus() { return platform::MenuSystem::get(); }
} // namespace

void UMenuBar::setFrameWindow(uint32_t window) { frameWindow = window; }
uint32_t UMenuBar::getFrameWindow() { return frameWindow; }

UMenuBar* UMenuBar::fromWindow(uint32_t window)
{
    const auto it = shownBars().find(window);
    return it == shownBars().end() ? nullptr : it->second;
}

UMenuBar::UMenuBar() : hmenu_(menuBarMenus().createMenuBar()) { UMenuClient::install(); }

UMenuBar::~UMenuBar()
{
    detach();
    while (countMenus() > 0) {
        UMenu* menu = getMenu(countMenus() - 1);
        menus_.removeAt(countMenus() - 1);
        menu->setOwner(nullptr);
        menu->release();
    }
    menuBarMenus().destroyMenu(hmenu_);
}

UMenu* UMenuBar::getMenu(int32_t index) const { return static_cast<UMenu*>(menus_.at(index)); }

int32_t UMenuBar::indexOf(const UMenu* menu) const { return menus_.findObject(menu); }

UMenu* UMenuBar::findMenu(int32_t menuNumber) const
{
    for (int32_t i = 0; i < countMenus(); ++i)
        if (getMenu(i)->getMenuNumber() == menuNumber)
            return getMenu(i);
    return nullptr;
}

bool UMenuBar::addMenu(UMenu* menu)
{
    if (!menu || menu->getOwner())
        return false;
    menu->setOwner(this);
    menus_.add(menu);
    platform::MenuItem entry;
    entry.id = static_cast<uint32_t>(menu->getMenuNumber());
    entry.subMenu = menu->getHMENU();
    entry.text = menu->getTitle().getText();
    entry.flags = menu->isEnabled() ? 0 : platform::MenuGrayed;
    menuBarMenus().insertItem(hmenu_, -1, entry);
    redraw();
    assignMnemonics();
    return true;
}

bool UMenuBar::addFixedMenu(UMenu* menu)
{
    if (!menu || menu->getOwner())
        return false;
    fixedMenu_ = menu;
    menu->flags_ |= UMenu::kFixed;
    return addMenu(menu);
}

bool UMenuBar::removeMenu(UMenu* menu)
{
    const int32_t index = indexOf(menu);
    if (index < 0)
        return false;
    menuBarMenus().removeItem(hmenu_, index);
    redraw();
    menu->setOwner(nullptr);
    menus_.removeAt(index);
    if (menu == fixedMenu_)
        fixedMenu_ = nullptr;
    assignMnemonics();
    return true;
}

bool UMenuBar::attach(UWindow* window)
{
    const uint32_t target = window ? static_cast<uint32_t>(window->getHWND()) : frameWindow;
    if (isAttached() && shownIn_ != target)
        detach();
    menuBarMenus().setWindowMenuBar(target, hmenu_);
    flags_ |= kAttached;
    window_ = window;
    shownIn_ = target;
    if (target)
        shownBars()[target] = this;
    return true;
}

void UMenuBar::detach()
{
    // Only the window this bar shows in loses its bar.
    if (shownIn_ && fromWindow(shownIn_) == this) {
        menuBarMenus().setWindowMenuBar(shownIn_, 0);
        shownBars().erase(shownIn_);
    }
    flags_ &= ~kAttached;
    window_ = nullptr;
    shownIn_ = 0;
}

int32_t UMenuBar::handleMessage(FMessage& message) { return UWindowMenu::handleBarMessage(this, message); }

bool UMenuBar::executeCommand(int32_t command)
{
    if (!isAttached())
        return false;
    for (int32_t i = 0; i < countMenus(); ++i)
        if (getMenu(i)->executeCommand(command))
            return true;
    return false;
}

bool UMenuBar::handleKey(const UKeyCode& key)
{
    for (int32_t i = 0; i < countMenus(); ++i)
        if (getMenu(i)->handleKey(key))
            return true;
    return false;
}

bool UMenuBar::setAllGreyed(bool greyed)
{
    for (int32_t i = 0; i < countMenus(); ++i) {
        UMenu* menu = getMenu(i);
        menu->flags_ = greyed ? (menu->flags_ | UMenu::kAllGreyed) : (menu->flags_ & ~UMenu::kAllGreyed);
        menuBarMenus().setItemFlags(hmenu_, i, platform::MenuGrayed, greyed);
        redraw();
    }
    return true;
}

void UMenuBar::update()
{
    bool changed = false;
    for (int32_t i = 0; i < countMenus(); ++i) {
        UMenu* menu = getMenu(i);
        const bool before = menu->isEnabled();
        menu->update();
        changed = changed || before != menu->isEnabled();
    }
    if (changed)
        redraw();
    flags_ &= ~kUpdatePending;
}

void UMenuBar::assignMnemonics()
{
    std::vector<char> used;
    for (int32_t i = 0; i < countMenus(); ++i)
        getMenu(i)->setMnemonic(UMenu::pickMnemonic(getMenu(i)->getTitle().getText(), used));
}

void UMenuBar::redraw()
{
    if (isAttached() && shownIn_)
        menuBarMenus().drawMenuBar(shownIn_);
}

bool UMenuBar::trackMenu(int32_t index)
{
    return isAttached() && shownIn_ && menuBarMenus().trackMenuBar(shownIn_, index, true);
}
