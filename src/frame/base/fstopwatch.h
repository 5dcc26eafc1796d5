// The microsecond clock, the processor times of a thread and FStopwatch, which measures the
// elapsed and processor time of one thread since its reset.
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/fthread.h"

// Microseconds of the monotonic clock; false, leaving out unchanged, when there is no such clock.
bool getMicroseconds(int64_t& out);

// User and kernel processor time that a thread of this process has used, in 100-nanosecond
// units; false when the thread is unknown (it ended, or belongs to another process).
bool getThreadTimes(FThreadHandle thread, uint64_t& userTime, uint64_t& kernelTime);

// A plain value owned by whoever measures; read on any thread.
class FStopwatch {
public:
    // Measures the thread that makes the stopwatch.
    explicit FStopwatch(const char* name = nullptr);
    FStopwatch(FThreadHandle thread, const char* name);

    void reset();
    // Microseconds of the clock since reset.
    int64_t getElapsed() const;
    // Processor time (user and kernel) the thread used since reset, in microseconds.
    int64_t getCpuTime() const;
    int64_t getUserTime() const;
    // Share of one processor the thread used since reset (1.0: one processor fully busy); 0 before
    // any time has passed.
    float getLoad() const;

    const std::string& getName() const { return name_; }

private:
    std::string name_;
    FThreadHandle thread_ = 0;
    uint64_t userAtReset_ = 0;
    uint64_t kernelAtReset_ = 0;
    int64_t startTime_ = 0;
};
