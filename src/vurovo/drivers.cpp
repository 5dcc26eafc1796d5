// The driver list: the clock-paced dummy driver needs no hardware and is always there.
#include "vurovo/drivers.h"

#include "vurovo/dummydriver.h"

namespace vurovo {

std::vector<std::string> availableDrivers() { return {DummyDriver::kName}; }

std::unique_ptr<Driver> makeDriver(const std::string& name)
{
    if (name == DummyDriver::kName)
        return std::make_unique<DummyDriver>();
    return nullptr;
}

} // namespace vurovo
