// GCommandManager: the menus that show commands: shortcuts of menu items and the macro menus.
#include "frame/graphed/commands/gcommandmanager.h"

#include <algorithm>

#include "collect/cmlinkedlist.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uwindow.h"

namespace {
UTranslatableString gMacrosTitle("Macros");

UKeyCode shownKey(UKeyCode key)
{
    if (key.character >= 'a' && key.character <= 'z')
        key.character = static_cast<uint8_t>(key.character - 'a' + 'A');
    return key;
}
} // namespace

void GCommandManager::showShortcut(const char* category, const char* name)
{
    if (GCommand* command = findCommand(category, name))
        updateMenuShortcut(command, getShortcut(category, name));
}

std::vector<UMenu*> GCommandManager::collectMenus() const
{
    std::vector<UMenuBar*> bars;
    const auto addBar = [&bars](UMenuBar* bar) {
        if (bar && std::find(bars.begin(), bars.end(), bar) == bars.end())
            bars.push_back(bar);
    };
    if (UController* controller = UController::get())
        addBar(controller->getMenuBar());
    if (UDesktop* desktop = UDesktop::get()) {
        CmLinkedList windows;
        desktop->collectWindows("UWindow", windows);
        for (int32_t i = 0; i < windows.getCount(); ++i)
            addBar(static_cast<UWindow*>(windows.at(i))->getMenuBar());
    }
    // Every menu of the bars, then the submenus in the order they are met.
    std::vector<UMenu*> menus;
    for (UMenuBar* bar : bars)
        for (int32_t i = 0; i < bar->countMenus(); ++i)
            menus.push_back(bar->getMenu(i));
    for (size_t next = 0; next < menus.size(); ++next)
        for (int32_t i = 0; i < menus[next]->countItems(); ++i)
            if (UMenu* sub = menus[next]->getItem(i)->getSubMenu())
                menus.push_back(sub);
    return menus;
}

void GCommandManager::updateMenuShortcuts()
{
    for (UMenu* menu : collectMenus())
        for (int32_t i = 0; i < menu->countItems(); ++i) {
            UMenuItem* item = menu->getItem(i);
            CmObject* receiver = item->getReceiver();
            if (receiver && receiver->isKindOf<GCommand>()) {
                auto* command = static_cast<GCommand*>(receiver);
                item->setKey(getShortcut(command->getCategory().getText(), command->getName().getText()));
            }
        }
}

void GCommandManager::updateMenuShortcut(GCommand* command, const UKeyCode& key)
{
    for (UMenu* menu : collectMenus())
        for (int32_t i = 0; i < menu->countItems(); ++i)
            if (menu->getItem(i)->getReceiver() == command)
                menu->getItem(i)->setKey(shownKey(key));
}

UMenu* GCommandManager::createMacroMenu()
{
    auto* menu = new UMenu(gMacrosTitle.getText(), 0);
    macroMenus_.push_back(menu);
    fillMacroMenu(menu);
    return menu;
}

void GCommandManager::removeMacroMenu(UMenu* menu)
{
    macroMenus_.erase(std::remove(macroMenus_.begin(), macroMenus_.end(), menu), macroMenus_.end());
}

void GCommandManager::fillMacroMenu(UMenu* menu)
{
    if (!menu)
        return;
    menu->removeAllItems();
    GCommandCategory* macros = findCategory(GMacroCommand::kCategory);
    if (!macros)
        return;
    for (GCommand* command : macros->getCommands()) {
        UMenuItem* item = menu->addItem(command->getTitle().getText(), -1, command);
        std::vector<GKeyCommand*> keys;
        if (item && findKeyCommands(GMacroCommand::kCategory, command->getName().getText(), keys))
            item->setKey(getShortcut(GMacroCommand::kCategory, command->getName().getText()));
    }
}

void GCommandManager::macrosChanged()
{
    for (UMenu* menu : std::vector<UMenu*>(macroMenus_))
        fillMacroMenu(menu);
}
