// The program entry: installs the crash handler, keeps the command line and hands over to the
// application object. Started again with "--crash-message <text>" by the crash handler, it only
// shows that message.
#include <cstring>

#include "frame/base/fentry.h"
#include "frame/base/fexception.h"
#include "program/papp.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--crash-message") == 0)
        return showCrashMessage(argv[2]);
    FEntry::setCommandLine(argc, argv);
    FExceptionHandler::install();
    // The message goes to a process of its own: nothing of this one is safe to use after a fault.
    const char* messageCommand[] = {FExceptionHandler::getProgramPath(), "--crash-message", "%s", nullptr};
    FExceptionHandler::setMessageCommand(messageCommand);
    return PApplication::start(true);
}
