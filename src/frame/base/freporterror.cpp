// The last system error, reported as a warning.
#include "frame/base/freporterror.h"
#include "frame/base/flog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool reportLastError()
{
    const int error = errno;
    char text[256] = {};
    // The GNU form answers a pointer that may or may not be the buffer.
    const char* message = strerror_r(error, text, sizeof text);
    fLog(FLog::kSystem, "Error: %s", message ? message : "unknown error");
    return false;
}
