// Starting the MIDI drivers: JACK MIDI when a JACK server runs, then ALSA MIDI, which leaves out
// the ports that JACK MIDI already reaches.
#include "frame/base/finitializer.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "midi/pdmusic.h"
#include "midi/pmididevice.h"

namespace {

// The drivers belong to the machine, not to the user's setup: listed, but neither removed by the
// user nor stored, so that a stored setup never drops them.
constexpr uint32_t kDriverFlags = PDeviceDescription::kFixed | PDeviceDescription::kNotInSetup;

bool startMidiDrivers()
{
    PStudio& studio = PStudio::getInstance();
    if (!studio.findDevice(PDirectMusicDevice::kName)) {
        auto* jack = new PDirectMusicDevice;
        if (jack->hasServer())
            studio.addDevice(jack, kDriverFlags);
        else
            jack->release();
    }
    if (!studio.findDevice(PMmeMidiDevice::kName))
        studio.addDevice(new PMmeMidiDevice, kDriverFlags);
    return true;
}

const FInitializer gMidiDrivers(&startMidiDrivers, "PDirectMusic");

} // namespace
