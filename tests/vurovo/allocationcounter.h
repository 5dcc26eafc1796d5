// Counts the allocations made on the engine's processing path while a test switches counting on.
#pragma once

#include <atomic>

namespace vurovotest {

// The test binary replaces the global allocation functions; these count the calls made while
// vurovo::onEngineThread() holds on the calling thread.
extern std::atomic<bool> countEngineAllocations;
extern std::atomic<long> engineAllocations;

} // namespace vurovotest
