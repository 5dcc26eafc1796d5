// The program entry's process-wide values: the instance and the command line, read later by the
// platform controller and by the application's start-up.
#pragma once

namespace FEntry {
// Records the arguments; the program's main calls this first.
void setCommandLine(int argc, char** argv);
int argumentCount();
// Argument i (0 is the program itself), or null past the end.
const char* argument(int index);
// The arguments after the program name joined by single spaces (empty when there are none).
const char* commandLine();
} // namespace FEntry
