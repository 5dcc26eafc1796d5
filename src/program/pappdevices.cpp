// PApplication and the studio: the devices' start-up behind the splash, their states kept at
// shut-down, the knob mode sent to open plug-ins and the devices' say in quitting.
#include "program/papp.h"

#include "aoperator/afxmanager.h"
#include "devices/pstudio.h"
#include "frame/gui/core/uctrler.h"

namespace {
// Holding Shift alone at start-up skips the stored setup: a way out of a setup that hangs a device.
constexpr int32_t kShiftOnly = 1;
} // namespace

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
