// Starts a program of the system (a device's settings program) beside the engine.
#pragma once

#include <string>
#include <vector>

namespace vurovo {

// Runs argv[0] found on PATH with the arguments as they stand (no shell), without waiting for it;
// false when it could not start.
bool launchProgram(const std::vector<std::string>& argv);

} // namespace vurovo
