// Runs small NumPy/SciPy scripts as independent references for the numeric tests.
#pragma once

#include <string>
#include <vector>

namespace pyref {

// True when /usr/bin/python3 can import every module named (space-separated, e.g. "numpy scipy").
bool available(const std::string& modules);

// Runs the script with the numbers of `input` available as the NumPy array `data` (float64) and
// returns every number the script prints (whitespace separated). Empty on failure.
std::vector<double> run(const std::string& script, const std::vector<double>& input = {});

} // namespace pyref
