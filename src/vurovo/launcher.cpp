// Program start through posix_spawnp; a detached thread collects the program's exit.
#include "vurovo/launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace vurovo {

bool launchProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace vurovo
