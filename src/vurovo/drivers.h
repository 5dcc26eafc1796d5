// The audio drivers this build offers, by name.
#pragma once

#include "vurovo/driver.h"

#include <memory>
#include <string>
#include <vector>

namespace vurovo {

// Names in the order SM_getZORBDriverNames lists them; the first is the default.
std::vector<std::string> availableDrivers();
// Whether a driver of that name is there; only an ALSA device's name makes PortAudio list them.
bool driverAvailable(const std::string& name);
// A new, closed driver of that name, or null.
std::unique_ptr<Driver> makeDriver(const std::string& name);

} // namespace vurovo
