// Reading a thread's processor times from /proc.
#include "frame/base/fthreadtimes.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>

bool parseThreadStat(const char* text, size_t length, uint64_t& userTicks, uint64_t& kernelTicks)
{
    const std::string_view line(text, length);
    // The command name sits in parentheses and may contain anything: the fields start after the last
    // closing one.
    const size_t close = line.rfind(')');
    if (close == std::string_view::npos)
        return false;
    // After the name: state (field 3), ..., utime (field 14), stime (field 15).
    size_t position = close + 1;
    uint64_t values[2] = {0, 0};
    for (int field = 3; field <= 15; ++field) {
        while (position < line.size() && line[position] == ' ')
            ++position;
        const size_t start = position;
        while (position < line.size() && line[position] != ' ' && line[position] != '\n')
            ++position;
        if (start == position)
            return false;
        if (field >= 14) {
            auto [end, error] = std::from_chars(line.data() + start, line.data() + position, values[field - 14]);
            if (error != std::errc() || end != line.data() + position)
                return false;
        }
    }
    userTicks = values[0];
    kernelTicks = values[1];
    return true;
}

bool readThreadTimes(FThreadHandle thread, FThreadTimes& out)
{
    if (thread <= 0)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(thread));
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    char text[1024];
    const ssize_t length = ::read(file, text, sizeof text);
    ::close(file);
    uint64_t user = 0;
    uint64_t kernel = 0;
    if (length <= 0 || !parseThreadStat(text, static_cast<size_t>(length), user, kernel))
        return false;
    static const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0)
        return false;
    out.userMicroseconds = user * 1000000u / static_cast<uint64_t>(ticksPerSecond);
    out.kernelMicroseconds = kernel * 1000000u / static_cast<uint64_t>(ticksPerSecond);
    return true;
}

bool getPerformanceMicroseconds(uint64_t& out)
{
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    out = static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
    return true;
}
