// Turns a stream of transport states received as time code into the engine's start, stop and
// locate status flags.
#pragma once

#include "vurovo/vurovo.h"

#include <cstdint>

namespace vurovo {

// Owned by one thread (the engine thread).
class TimecodeFollower {
public:
    // The flags a new state calls for: start when it begins rolling, stop when it ends, locate when
    // a stopped position moves; the first state seen starts or locates.
    int update(bool rolling, int64_t position) noexcept
    {
        int flags = 0;
        if (!known_)
            flags = rolling ? SM_FLAG_START : SM_FLAG_LOCATE_TIMECODE;
        else if (rolling && !rolling_)
            flags = SM_FLAG_START;
        else if (!rolling && rolling_)
            flags = SM_FLAG_STOP;
        else if (!rolling && position != position_)
            flags = SM_FLAG_LOCATE_TIMECODE;
        known_ = true;
        rolling_ = rolling;
        position_ = position;
        return flags;
    }
    void reset() noexcept { known_ = false; }

private:
    bool known_ = false;
    bool rolling_ = false;
    int64_t position_ = 0;
};

} // namespace vurovo
