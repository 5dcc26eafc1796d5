// PApplication and the studio: the devices' start-up behind the splash, their setup kept at
// shut-down, the knob mode sent to open plug-ins, the devices' say in quitting, the Devices menu
// rebuilt as the studio changes, the program's activation passed to the devices, and Device Setup.
#include "program/papp.h"

#include "aoperator/afxmanager.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/graphed/app/uthreadspanel.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umodaldialog.h"
#include "platform/window/windowsystem.h"

namespace {
// The threads panel's name among the studio's panels; the Devices menu shows it translated, like
// every panel's name.
constexpr const char* kPerformancePanel = "Performance";
constexpr int32_t kModifierKeys = 0x7; // Shift, Alt and Ctrl
CmObject* makePerformancePanel(void*) { return new UThreadsPanel(); }
} // namespace

void PApplication::registerPerformancePanel()
{
    (void)PStudio::getInstance().registerPanel(kPerformancePanel, &makePerformancePanel, nullptr);
}

void PApplication::unregisterPerformancePanel()
{
    (void)PStudio::getInstance().unregisterPanel(kPerformancePanel, &makePerformancePanel);
}

void PApplication::startStudio()
{
    PStudio& studio = PStudio::getInstance();
    // The Devices menu follows the studio's devices and panels.
    studio.addDependent(this);
    UController* controller = getController();
    // The keys held now, asked of the display: one held since before the start sent no input.
    platform::WindowSystem* system = getWindowSystem();
    const int32_t modifiers = system ? system->getModifiersNow() & kModifierKeys : controller ? controller->getModifiers() : 0;
    (void)studio.restoreSetup(modifiers);
    (void)studio.activate([this](const char* name) { setStartupStatus(name); });
    installDeckAnswers();
    studioStarted_ = true;
}

void PApplication::storeStudio()
{
    // Only a studio that was set up from the settings writes its setup back into them.
    if (studioStarted_ && settingsOpen_)
        (void)PStudio::getInstance().storeSetup();
}

void PApplication::stopStudio()
{
    if (!studioStarted_)
        return;
    PStudio& studio = PStudio::getInstance();
    studio.removeDependent(this);
    (void)studio.deactivate();
    (void)studio.removeAll();
    studioStarted_ = false;
}

void PApplication::update(CmObject* sender, int32_t code)
{
    if (sender == &PStudio::getInstance() && (code == PStudio::kDevicesChanged || code == PStudio::kPanelsChanged)) {
        rebuildDevicesMenu();
        return;
    }
    GApplication::update(sender, code);
}

void PApplication::followActivation()
{
    // The program is active while one of its windows is; its devices hear only the changes.
    UDesktop* desktop = UDesktop::get();
    const bool active = desktop && desktop->getActiveWindow();
    if (!studioStarted_ || active == programActive_)
        return;
    programActive_ = active;
    PStudio& studio = PStudio::getInstance();
    (void)(active ? studio.resumeDevices(true) : studio.suspendDevices(true));
}

void PApplication::setKnobMode(int32_t mode)
{
    GApplication::setKnobMode(mode);
    (void)AFxManager::getInstance().dispatchToAll(AFxManager::kSetKnobModeOpcode, 0, intptr_t(mode));
}

bool PApplication::canQuit() { return PStudio::getInstance().canQuit() && GApplication::canQuit(); }

int32_t PApplication::devicesCommand(const char* name, bool execute)
{
    const CmCString command(name);
    if (command.compare("Setup") == 0) {
        if (!execute)
            return 1;
        PStudio& studio = PStudio::getInstance();
        if (auto* dialog = fCast<UModalDialog>(studio.createEditor(PStudio::kSetupEditor))) {
            (void)dialog->runModal();
            dialog->release();
        }
        return 1;
    }
    // The device browser and the playground come with windows not built yet.
    if (command.compare("Open Device Browser") == 0 || command.compare("Playground") == 0)
        return 1;
    // While active the studio answers these itself; before that they still act.
    if (!execute)
        return 1;
    PStudio& studio = PStudio::getInstance();
    if (command.compare("Show Panels") == 0)
        studio.showPanelStrip();
    else
        (void)studio.showPanelByName(name);
    return 1;
}
