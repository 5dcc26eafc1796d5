// The folder where tests leave pictures for a person to look at: build/<config>/test-output/ of the
// build that made the test (git ignores build/), never the source tree.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// $OXBEAM_TEST_OUTPUT when set (run-under-xvfb gives each X11 program a sub-folder), else the build's
// test-output folder; `subfolder` keeps one test program's pictures together. Made when missing.
inline std::filesystem::path outputFolder(const std::string& subfolder = "")
{
    const char* folder = std::getenv("OXBEAM_TEST_OUTPUT");
    std::filesystem::path path = folder && *folder ? std::filesystem::path(folder)
                                                   : std::filesystem::path(OXBEAM_TEST_OUTPUT_ROOT) / subfolder;
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

} // namespace testsupport
