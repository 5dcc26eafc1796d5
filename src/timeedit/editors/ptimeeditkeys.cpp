// PTimeEditController's default key commands.
#include "frame/graphed/commands/gcommandmanager.h"
#include "timeedit/editors/ptimeeditcontroller.h"

void PTimeEditController::registerDefaultKeyCommands()
{
    static const GCommandTableRow kRows[] = {
        {"Edit", "Autoscroll", {'f', 0, 0}},
        {"Edit", "Snap On/Off", {'j', 0, 0}},
        {"Zoom", "Zoom In", {'h', 0, 0}},
        {"Zoom", "Zoom Out", {'g', 0, 0}},
    };
    GCommandManager::get().registerCommands(kRows, int32_t(sizeof kRows / sizeof kRows[0]));
}
