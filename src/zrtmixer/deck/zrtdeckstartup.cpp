// The deck's start-up: the splash names the engine, then the mixer device (when none was made yet)
// and the deck join the studio, which activates them with its other devices.
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/finitializer.h"
#include "frame/base/flog.h"
#include "zrtmixer/deck/zrtdeck.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

// The engine's messages, and those of the sound libraries under it, in the program's log.
void engineLogLine(const char* line) { fLog(FLog::kSystem, "audio engine: %s", line); }

bool startDeck()
{
    ZRTDeck::showStartupStatus("ZRT");
    (void)SM_setLogCallback(&engineLogLine);
    PStudio& studio = PStudio::getInstance();
    // Made by this start-up, not by the stored setup, and not offered for removal.
    constexpr uint32_t kFixed = PDeviceDescription::kHiddenInSetup | PDeviceDescription::kNotInSetup;
    if (!ZRTMixerDevice::getInstance())
        (void)studio.addDevice(new ZRTMixerDevice, kFixed);
    if (!studio.findDeviceOfClass("ZRTDeck"))
        (void)studio.addDevice(new ZRTDeck, kFixed);
    return true;
}

const FInitializer gDeckStartup(&startDeck, "ZRTDeck", "ZRTMixerDevice");

} // namespace
