// A program that faults on purpose, for the crash report test. Started with <marker file>, it installs
// the crash handler with a message command that starts this program again as
// "--message <marker file> <text>" (which writes the text into the marker file), then reads from an
// address that is never mapped.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/base/fexception.h"

// Out of the sanitizers' sight, so that the fault reaches the crash handler as the signal it is; not
// static, so that its name is exported for the report's call stack.
__attribute__((noinline, no_sanitize("address", "undefined"))) int faultOnPurpose(const volatile int* address);
int faultOnPurpose(const volatile int* address) { return *address; }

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
    if (argc != 2)
        return 2;
    if (!FExceptionHandler::install())
        return 3;
    FExceptionHandler::setVersion("9.8", "765");
    const char* command[] = {FExceptionHandler::getProgramPath(), "--message", argv[1], "%s", nullptr};
    FExceptionHandler::setMessageCommand(command);
    return faultOnPurpose(reinterpret_cast<const volatile int*>(uintptr_t(16)));
}
