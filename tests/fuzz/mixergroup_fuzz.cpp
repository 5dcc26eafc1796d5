// Fuzz target: a channel group's fader value read from its binary record and from its attributes.
#include "fuzzsupport.h"

#include <cmath>

#include "devices/pmixergroupvalue.h"

namespace {

// A value that loaded must stand in its range with a scale and ratio that are numbers.
void check(PMixerGroupValue& value)
{
    if (value.getValue() < value.getMin() || value.getValue() > value.getMax())
        __builtin_trap();
    if (!std::isfinite(value.getScale()) || !std::isfinite(value.getRatio()))
        __builtin_trap();
}

} // namespace

void fuzz::makeSeeds()
{
    PMixerGroupValue fader(0, 1);
    fader.setValue(1);
    fader.setRatio(0.5);
    addArchivedSeeds(fader);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useArchivedInput<PMixerGroupValue>(data, size, [](PMixerGroupValue& value) { check(value); });
    return 0;
}
