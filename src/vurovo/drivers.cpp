// The driver list: JACK where the build has it, and the clock-paced dummy driver, which needs no
// hardware and is always there.
#include "vurovo/drivers.h"

#include "vurovo/dummydriver.h"
#include "vurovo/jackdriver.h"

namespace vurovo {

std::vector<std::string> availableDrivers()
{
#ifdef VUROVO_HAVE_JACK
    return {JackDriver::kName, DummyDriver::kName};
#else
    return {DummyDriver::kName};
#endif
}

std::unique_ptr<Driver> makeDriver(const std::string& name)
{
#ifdef VUROVO_HAVE_JACK
    if (name == JackDriver::kName)
        return std::make_unique<JackDriver>();
#endif
    if (name == DummyDriver::kName)
        return std::make_unique<DummyDriver>();
    return nullptr;
}

} // namespace vurovo
