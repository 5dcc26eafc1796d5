// GCommandManager: the menus that show commands: shortcuts of menu items and the macro menus.
#include "frame/graphed/gcommandmanager.h"

#include <algorithm>

#include "frame/graphed/gcommand.h"
#include "frame/gui/umenu.h"
#include "frame/gui/utranslator.h"

namespace {
UTranslatableString gMacrosTitle("Macros");
} // namespace

void GCommandManager::showShortcut(const char* category, const char* name)
{
    if (GCommand* command = findCommand(category, name))
        updateMenuShortcut(command, getShortcut(category, name));
}

std::vector<UMenu*> GCommandManager::collectMenus() const { return {}; }

void GCommandManager::updateMenuShortcuts()
{
    for (UMenu* menu : collectMenus())
        (void)menu;
}

void GCommandManager::updateMenuShortcut(GCommand* command, const UKeyCode& key)
{
    (void)command;
    (void)key;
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
    GCommandCategory* macros = findCategory(GMacroCommand::kCategory);
    if (!menu || !macros)
        return;
    for (GCommand* command : macros->getCommands())
        menu->addItem(command->getTitle().getText(), -1, command, nullptr, 0);
}

void GCommandManager::macrosChanged() {}
