// Helpers of the X11 smoke tests run under Xvfb: the display they may use and the folder their
// screenshots go to.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/missingtool.h"

namespace xtest {

// The display xvfb-run set up; empty when the executable runs outside run-under-xvfb.
inline std::string displayName()
{
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

// Where a test writes screenshots: $OXBEAM_TEST_OUTPUT (set by run-under-xvfb, below the build tree),
// else "test-output" in the working folder. Made when missing.
inline std::filesystem::path outputFolder()
{
    const char* folder = std::getenv("OXBEAM_TEST_OUTPUT");
    std::filesystem::path path = folder && *folder ? folder : "test-output";
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

} // namespace xtest

// Skips the test when no X server is there to talk to (fails under CI, where Xvfb is installed).
#define XTEST_REQUIRE_DISPLAY()                                                                      \
    do {                                                                                             \
        if (xtest::displayName().empty())                                                            \
            SKIP_FOR_MISSING_TOOL() << "no DISPLAY: X11 tests run under tests/support/run-under-xvfb"; \
    } while (0)
