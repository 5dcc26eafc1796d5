// The installed file selector runner of the file system.
#include "frame/storage/ffileselection.h"

namespace {
FFileSelectorRunner& runnerSlot()
{
    static FFileSelectorRunner runner;
    return runner;
}
} // namespace

void setFileSelectorRunner(FFileSelectorRunner runner) { runnerSlot() = std::move(runner); }
const FFileSelectorRunner& getFileSelectorRunner() { return runnerSlot(); }
