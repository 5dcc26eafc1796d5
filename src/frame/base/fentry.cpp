// The program entry's process-wide values.
#include "frame/base/fentry.h"

#include <string>
#include <vector>

namespace {
struct EntryValues {
    std::vector<std::string> arguments;
    std::string commandLine;
};

EntryValues& values()
{
    static EntryValues instance;
    return instance;
}
} // namespace

void FEntry::setCommandLine(int argc, char** argv)
{
    EntryValues& v = values();
    v.arguments.clear();
    v.commandLine.clear();
    for (int i = 0; i < argc && argv && argv[i]; ++i) {
        v.arguments.emplace_back(argv[i]);
        if (i > 0) {
            if (i > 1)
                v.commandLine += ' ';
            v.commandLine += argv[i];
        }
    }
}

int FEntry::argumentCount() { return static_cast<int>(values().arguments.size()); }

const char* FEntry::argument(int index)
{
    const auto& arguments = values().arguments;
    if (index < 0 || index >= static_cast<int>(arguments.size()))
        return nullptr;
    return arguments[static_cast<size_t>(index)].c_str();
}

const char* FEntry::commandLine() { return values().commandLine.c_str(); }
