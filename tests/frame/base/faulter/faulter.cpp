// A program that faults on purpose, for the crash report test. Started with <marker file> [kind], it
// installs the crash handler with a message command that starts this program again as
// "--message <marker file> <text>" (which writes the text into the marker file), then faults: reads
// from an address that is never mapped (the default), runs its stack out ("overflow"), aborts
// ("abort") or raises the arithmetic trap ("trap").
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/base/fexception.h"

// Out of the sanitizers' sight, so that the fault reaches the crash handler as the signal it is; not
// static, so that its name is exported for the report's call stack.
__attribute__((noinline, no_sanitize("address", "undefined"))) int faultOnPurpose(const volatile int* address);
int faultOnPurpose(const volatile int* address) { return *address; }

__attribute__((noinline, no_sanitize("address", "undefined"))) int recurseForever(int depth);
int recurseForever(int depth)
{
    volatile char frame[4096];
    frame[0] = char(depth);
    // The stack ends long before the count does.
    return depth >= 0 ? recurseForever(depth + 1) + frame[0] : frame[0];
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--message") == 0) {
        FILE* marker = std::fopen(argv[2], "w");
        if (!marker)
            return 1;
        std::fputs(argv[3], marker);
        std::fclose(marker);
        return 0;
    }
    if (argc != 2 && argc != 3)
        return 2;
    if (!FExceptionHandler::install())
        return 3;
    FExceptionHandler::setVersion("9.8", "765");
    const char* command[] = {FExceptionHandler::getProgramPath(), "--message", argv[1], "%s", nullptr};
    FExceptionHandler::setMessageCommand(command);
    const char* kind = argc == 3 ? argv[2] : "";
    if (std::strcmp(kind, "overflow") == 0)
        return recurseForever(0);
    if (std::strcmp(kind, "abort") == 0)
        std::abort();
    if (std::strcmp(kind, "trap") == 0)
        std::raise(SIGFPE);
    return faultOnPurpose(reinterpret_cast<const volatile int*>(uintptr_t(16)));
}
