// The per-thread mark of the engine's processing path.
#include "vurovo/rtcheck.h"

namespace vurovo {

namespace {
// Initial-exec: the mark lives in the thread's static block, so even when the library is loaded with
// dlopen a new audio thread's first block reaches it without the lazy allocation of dynamic TLS.
__attribute__((tls_model("initial-exec"))) thread_local int processingDepth = 0;
}

bool onEngineThread() noexcept { return processingDepth > 0; }

EngineThreadScope::EngineThreadScope() noexcept { ++processingDepth; }

EngineThreadScope::~EngineThreadScope() { --processingDepth; }

} // namespace vurovo
