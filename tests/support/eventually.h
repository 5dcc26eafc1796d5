// Waiting in tests for what another thread brings about: a condition asked again and again, for as
// long as a loaded machine may need.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// True once the condition holds; false when it still did not after `seconds`.
template <class Condition>
bool eventually(Condition condition, int seconds = 30)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace testsupport
