// Finding the data files the program ships (pictures, cursors) in its resources folder.
#pragma once

#include <string>

// The path of a file below resources/: first beside the program (the program folder, which
// OXBEAM_HOME redirects to its program/ folder), then in the source tree the program was built from.
// Empty when neither has it, or when the relative path could leave the resources folder.
std::string findResourceFile(const std::string& relative);
