// FExceptionHandler: the crash handler. A fatal signal appends a crash report (program, version, build
// id, time, signal, fault address, registers, code bytes, symbolised call stack) to the program's log
// under the state folder, starts a separate process that tells the user, and ends the program.
#pragma once

#include <cstddef>

// One process-wide handler; every operation except the signal handler itself runs on the main thread
// before a fault. The handler runs on the faulting thread, on its own alternate stack, and calls only
// async-signal-safe functions (plus backtrace and dladdr, which are primed at installation): everything
// it writes but the fault itself is prepared beforehand.
class FExceptionHandler {
public:
    // Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT with an alternate stack,
    // and prepares the program name, build id, log path and time zone. Calling it again prepares
    // everything anew (after the environment changed). True when the handlers are in place.
    static bool install();
    // Puts the handlers that were in place before back.
    static void restore();
    static bool isInstalled();

    // Threads other than the main one call this once to get an alternate stack of their own; without
    // it a stack overflow on that thread cannot be reported.
    static bool prepareThread();

    // The log the reports are appended to: "<state folder>/<program name>.LOG", where the state folder
    // is $OXBEAM_HOME/state/, else $XDG_STATE_HOME (or ~/.local/state) + "/Quillmark/Oxbeam ZQ/".
    // The program's own folders there must be this user's and no links, and the log no link, or no
    // report is written; so it is without a home (empty then).
    static const char* getLogPath();
    // The program file's full path, as the handler writes it.
    static const char* getProgramPath();

    // Version and build written into the report (the application sets them once it knows them).
    static void setVersion(const char* version, const char* build);

    // The process that shows the message after a report: the program path and its arguments, each
    // "%s" of which is replaced by the formatted message when prepared. Nothing runs when unset.
    static void setMessageCommand(const char* const* argv);
    // Formats the user's message (the translated text with the program name and the log path) now,
    // so that the handler only has to hand it over. The application calls it after loading its
    // language.
    static void prepareMessage();
    static const char* getMessage();

    // The signal's name ("SIGSEGV", ...), or "" for one the handler does not know.
    static const char* getSignalName(int signal);
};
