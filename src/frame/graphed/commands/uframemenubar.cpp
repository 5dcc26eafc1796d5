// UFrameWindow: the program's main menu bar, built when the frame opens.
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/uwindowmenu.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

namespace {
UTranslatableString gFile("File");
UTranslatableString gEdit("Edit");

// A menu of the commands of one category, in the order they were made.
UMenu* commandMenu(const char* title, const char* category)
{
    auto* menu = new UMenu(title, 0);
    if (GCommandCategory* commands = GCommandManager::get().findCategory(category))
        for (GCommand* command : commands->getCommands())
            menu->addItem(command->getTitle().getText(), 0, command);
    return menu;
}
} // namespace

bool UFrameWindow::createMenuBar(UController& controller)
{
    if (!frame_)
        return false;
    // The frame's layer shows the menus.
    if (platform::MenuSystem::get().getWindowSystem() != system_)
        platform::MenuSystem::get().attach(system_);
    FRef<UMenuBar> bar = FRef<UMenuBar>::adopt(new UMenuBar);
    bar->addMenu(commandMenu(gFile.getText(), "File"));
    bar->addMenu(commandMenu(gEdit.getText(), "Edit"));
    UWindowMenu::createWindowMenu(bar.get(), false);
    controller.setMenuBar(bar.get());
    GCommandManager::get().updateMenuShortcuts();
    layoutClient();
    return true;
}
