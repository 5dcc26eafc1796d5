// The per-thread mark of the engine's processing path.
#include "vurovo/rtcheck.h"

namespace vurovo {

namespace {
thread_local int processingDepth = 0;
}

bool onEngineThread() noexcept { return processingDepth > 0; }

EngineThreadScope::EngineThreadScope() noexcept { ++processingDepth; }

EngineThreadScope::~EngineThreadScope() { --processingDepth; }

} // namespace vurovo
