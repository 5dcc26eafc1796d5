// Marks the threads that run the engine's processing path, so tests can count what they allocate.
#pragma once

namespace vurovo {

// True while the calling thread processes an engine block (driver thread or offline render).
bool onEngineThread() noexcept;

// Marks the calling thread as processing for its lifetime; nests.
class EngineThreadScope {
public:
    EngineThreadScope() noexcept;
    ~EngineThreadScope();
    EngineThreadScope(const EngineThreadScope&) = delete;
    EngineThreadScope& operator=(const EngineThreadScope&) = delete;
};

} // namespace vurovo
