// Processor time a thread of this process has used, read from the kernel's per-thread statistics
// (/proc/self/task/<id>/stat), and the monotonic microsecond clock its loads are measured against.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/base/fthread.h"

struct FThreadTimes {
    uint64_t userMicroseconds = 0;
    uint64_t kernelMicroseconds = 0;
};

// False when the thread has ended or its statistics cannot be read.
[[nodiscard]] bool readThreadTimes(FThreadHandle thread, FThreadTimes& out);
// Reads the user and kernel times (in clock ticks) out of one statistics line; false for a line
// that is cut short or malformed. The command name in it may hold blanks and parentheses.
[[nodiscard]] bool parseThreadStat(const char* text, size_t length, uint64_t& userTicks, uint64_t& kernelTicks);
// Microseconds of the monotonic clock.
[[nodiscard]] bool getPerformanceMicroseconds(uint64_t& out);
