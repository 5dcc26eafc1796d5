// A parameter change on its way from a caller to the engine thread, now or at a sample position.
#pragma once

#include <cstdint>

namespace vurovo {

enum class ParamTarget : int16_t { Channel, Submixer, Click };

// Plain data copied through the engine's queue.
struct ParamChange {
    int64_t time = -1;      // play position; -1 now
    ParamTarget target = ParamTarget::Channel;
    int16_t number = 0;
    int32_t channel = 0;    // channel, submixer, or -1 for the master
    int32_t index = 0;
    intptr_t value = 0;
    intptr_t value2 = 0;
    bool applied = false;
};

} // namespace vurovo
