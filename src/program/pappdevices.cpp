// PApplication and the studio: the devices' start-up behind the splash, their states kept at
// shut-down, the knob mode sent to open plug-ins, the devices' say in quitting and the Devices menu's
// own commands.
#include "program/papp.h"

#include <string>

#include "aoperator/afxmanager.h"
#include "devices/pstudio.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/uthreadspanel.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/uctrler.h"

namespace {
// Holding Shift alone at start-up skips the stored setup: a way out of a setup that hangs a device.
constexpr int32_t kShiftOnly = 1;
UTranslatableString gNoDeviceSetup("The device setup is not available in this version of the program.");
// The threads panel's name among the studio's panels; the Devices menu shows it translated, like
// every panel's name.
constexpr const char* kPerformancePanel = "Performance";
UTranslatableString gNoDevicePanels("No device of this version of the program has a panel to show.");
} // namespace

void PApplication::registerPerformancePanel()
{
    PStudio::getInstance().registerPanel(kPerformancePanel, nullptr, [](PDevice*) { UThreadsPanel::toggle(); });
}

void PApplication::unregisterPerformancePanel()
{
    PStudio::getInstance().unregisterPanel(kPerformancePanel, nullptr);
}

void PApplication::startStudio()
{
    PStudio& studio = PStudio::getInstance();
    UController* controller = getController();
    if (!controller || controller->getModifiers() != kShiftOnly)
        (void)studio.restoreSetup();
    studio.activateDevices([this](const char* name) { setStartupStatus(name); });
    studioStarted_ = true;
}

void PApplication::storeStudio()
{
    // Only a studio that was set up from the settings writes its setup back into them.
    if (studioStarted_ && settingsOpen_)
        PStudio::getInstance().storeSetup();
}

void PApplication::stopStudio()
{
    if (!studioStarted_)
        return;
    PStudio::getInstance().releaseDevices();
    studioStarted_ = false;
}

void PApplication::setKnobMode(int32_t mode)
{
    GApplication::setKnobMode(mode);
    (void)AFxManager::getInstance().dispatchToAll(AFxManager::kSetKnobModeOpcode, 0, intptr_t(mode));
}

bool PApplication::canQuit() { return PStudio::getInstance().canQuit() && GApplication::canQuit(); }

int32_t PApplication::devicesCommand(const char* name, bool execute)
{
    const std::string command = name ? name : "";
    if (command == "Setup" || command == "Show Panels") {
        if (!execute)
            return 1;
        // Until the studio has a setup dialog and its devices panels, the user is told so.
        if (command == "Setup") {
            (void)UAlert::show(gNoDeviceSetup.getText());
            return 1;
        }
        PStudio& studio = PStudio::getInstance();
        if (studio.countPanels() == 0)
            (void)UAlert::show(gNoDevicePanels.getText());
        for (int32_t i = 0; i < studio.countPanels(); ++i)
            (void)studio.openPanel(i);
        return 1;
    }
    // The device browser comes with the studio's own windows.
    if (command == "Open Device Browser" || command == "Playground")
        return 1;
    // A panel of the studio by its name.
    PStudio& studio = PStudio::getInstance();
    for (int32_t i = 0; i < studio.countPanels(); ++i)
        if (command == studio.getPanelName(i))
            return execute ? (studio.openPanel(i) ? 1 : -1) : 1;
    return execute ? 0 : 1;
}
