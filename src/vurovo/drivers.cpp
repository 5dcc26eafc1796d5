// The driver list: JACK and the ALSA devices (through PortAudio) where the build has them, and the
// clock-paced dummy driver, which needs no hardware and is always there.
#include "vurovo/drivers.h"

#include "vurovo/dummydriver.h"
#include "vurovo/jackdriver.h"
#include "vurovo/portaudiodriver.h"

#include <algorithm>

namespace vurovo {

std::vector<std::string> availableDrivers()
{
    std::vector<std::string> names;
#ifdef VUROVO_HAVE_JACK
    names.push_back(JackDriver::kName);
#endif
#ifdef VUROVO_HAVE_PORTAUDIO
    for (const std::string& name : PortAudioDriver::devices())
        names.push_back(name);
#endif
    names.push_back(DummyDriver::kName);
    return names;
}

bool driverAvailable(const std::string& name)
{
#ifdef VUROVO_HAVE_PORTAUDIO
    if (name.rfind(PortAudioDriver::kPrefix, 0) == 0) {
        const auto devices = PortAudioDriver::devices();
        return std::find(devices.begin(), devices.end(), name) != devices.end();
    }
#endif
#ifdef VUROVO_HAVE_JACK
    if (name == JackDriver::kName)
        return true;
#endif
    return name == DummyDriver::kName;
}

std::unique_ptr<Driver> makeDriver(const std::string& name)
{
#ifdef VUROVO_HAVE_JACK
    if (name == JackDriver::kName)
        return std::make_unique<JackDriver>();
#endif
#ifdef VUROVO_HAVE_PORTAUDIO
    if (name.rfind(PortAudioDriver::kPrefix, 0) == 0)
        for (const std::string& deviceName : PortAudioDriver::devices())
            if (deviceName == name)
                return std::make_unique<PortAudioDriver>(name);
#endif
    if (name == DummyDriver::kName)
        return std::make_unique<DummyDriver>();
    return nullptr;
}

} // namespace vurovo
