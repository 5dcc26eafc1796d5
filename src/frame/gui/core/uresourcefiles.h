// Finding the data files the program ships (pictures, cursors) in its resources folder.
#pragma once

#include <string>

// The path of a file below resources/: first beside the program (the program folder, which
// OXBEAM_HOME redirects to its program/ folder), then in the resources folder of the build the
// program runs from (the build draws its pictures there from their sources in resources/).
// Empty when neither has it, or when the relative path could leave the resources folder.
std::string findResourceFile(const std::string& relative);

// The resources folder itself, ending with '/': beside the program when installed there, else the
// build's. Empty when neither exists.
std::string findResourceFolder();
