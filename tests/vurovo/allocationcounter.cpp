// Global allocation functions of the engine test binary: plain malloc and free, counting the calls
// made on the engine's processing path.
#include "allocationcounter.h"

#include "support/countedallocation.h"
#include "vurovo/rtcheck.h"

namespace vurovotest {
std::atomic<bool> countEngineAllocations{false};
std::atomic<long> engineAllocations{0};
}

void noteAllocation()
{
    if (vurovotest::countEngineAllocations.load(std::memory_order_relaxed) && vurovo::onEngineThread())
        vurovotest::engineAllocations.fetch_add(1);
}
