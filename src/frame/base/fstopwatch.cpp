// The microsecond clock, thread times and the stopwatch.
#include "frame/base/fstopwatch.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Reads utime and stime (fields 14 and 15, in clock ticks) of /proc/self/task/<tid>/stat. The
// command name in field 2 may hold blanks and parentheses, so fields are counted after its last ')'.
bool readTaskTimes(FThreadHandle thread, uint64_t& userTicks, uint64_t& kernelTicks)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(thread));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[1024];
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0)
        return false;
    text[length] = '\0';
    const char* cursor = std::strrchr(text, ')');
    if (!cursor)
        return false;
    const char* end = text + length;
    ++cursor;
    uint64_t values[2] = {0, 0};
    // Fields after the name start with field 3; utime is the 12th of them.
    for (int field = 3; field <= 15; ++field) {
        while (cursor < end && *cursor == ' ')
            ++cursor;
        const char* start = cursor;
        while (cursor < end && *cursor != ' ')
            ++cursor;
        if (start == cursor)
            return false;
        if (field >= 14) {
            auto result = std::from_chars(start, cursor, values[field - 14]);
            if (result.ec != std::errc() || result.ptr != cursor)
                return false;
        }
    }
    userTicks = values[0];
    kernelTicks = values[1];
    return true;
}

uint64_t toHundredNanoseconds(const timeval& time)
{
    return static_cast<uint64_t>(time.tv_sec) * 10'000'000u + static_cast<uint64_t>(time.tv_usec) * 10u;
}

} // namespace

bool getMicroseconds(int64_t& out)
{
    // The monotonic clock always exists here; nanoseconds are scaled down without overflow.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    out = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    return true;
}

bool getThreadTimes(FThreadHandle thread, uint64_t& userTime, uint64_t& kernelTime)
{
    if (thread <= 0)
        return false;
    if (thread == getCurrentThreadHandle()) {
        // The calling thread's own times come at microsecond resolution.
        rusage usage{};
        if (::getrusage(RUSAGE_THREAD, &usage) != 0)
            return false;
        userTime = toHundredNanoseconds(usage.ru_utime);
        kernelTime = toHundredNanoseconds(usage.ru_stime);
        return true;
    }
    uint64_t userTicks = 0;
    uint64_t kernelTicks = 0;
    if (!readTaskTimes(thread, userTicks, kernelTicks))
        return false;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0)
        return false;
    const uint64_t unit = 10'000'000u / static_cast<uint64_t>(ticksPerSecond);
    userTime = userTicks * unit;
    kernelTime = kernelTicks * unit;
    return true;
}

FStopwatch::FStopwatch(const char* name) : FStopwatch(getCurrentThreadHandle(), name) {}

FStopwatch::FStopwatch(FThreadHandle thread, const char* name) : name_(name ? name : ""), thread_(thread)
{
    reset();
}

void FStopwatch::reset()
{
    userAtReset_ = 0;
    kernelAtReset_ = 0;
    getThreadTimes(thread_, userAtReset_, kernelAtReset_);
    startTime_ = 0;
    getMicroseconds(startTime_);
}

int64_t FStopwatch::getElapsed() const
{
    int64_t now = 0;
    if (!getMicroseconds(now))
        return 0;
    return now - startTime_;
}

namespace {
// Time used since reset; a thread whose times can no longer be read has used none.
int64_t since(uint64_t now, uint64_t atReset) { return now > atReset ? static_cast<int64_t>((now - atReset) / 10) : 0; }
} // namespace

int64_t FStopwatch::getCpuTime() const
{
    uint64_t user = 0;
    uint64_t kernel = 0;
    if (!getThreadTimes(thread_, user, kernel))
        return 0;
    return since(user + kernel, userAtReset_ + kernelAtReset_);
}

int64_t FStopwatch::getUserTime() const
{
    uint64_t user = 0;
    uint64_t kernel = 0;
    if (!getThreadTimes(thread_, user, kernel))
        return 0;
    return since(user, userAtReset_);
}

float FStopwatch::getLoad() const
{
    const int64_t elapsed = getElapsed();
    if (elapsed <= 0)
        return 0.0f;
    return static_cast<float>(getCpuTime()) / static_cast<float>(elapsed);
}
