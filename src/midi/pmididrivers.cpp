// Starting the MIDI drivers: JACK MIDI when a JACK server runs, then ALSA MIDI, which leaves out
// the ports that JACK MIDI already reaches.
#include "frame/base/finitializer.h"
#include "devices/pstudio.h"
#include "midi/pdmusic.h"
#include "midi/pmididevice.h"

namespace {

bool startMidiDrivers()
{
    PStudio& studio = PStudio::getInstance();
    if (!studio.findDevice(PDirectMusicDevice::kName)) {
        auto* jack = new PDirectMusicDevice;
        if (jack->hasServer())
            studio.addDevice(jack);
        else
            jack->release();
    }
    if (!studio.findDevice(PMmeMidiDevice::kName))
        studio.addDevice(new PMmeMidiDevice);
    return true;
}

const FInitializer gMidiDrivers(&startMidiDrivers, "PDirectMusic");

} // namespace
