// Helpers of the X11 smoke tests run under Xvfb: the display they may use and the folder their
// screenshots go to.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/missingtool.h"
#include "support/testoutput.h"

namespace xtest {

// The display xvfb-run set up; empty when the executable runs outside run-under-xvfb.
inline std::string displayName()
{
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

// Where a test writes screenshots: $OXBEAM_TEST_OUTPUT (set by run-under-xvfb, below the build tree),
// else the build's test-output/x11 folder.
inline std::filesystem::path outputFolder() { return testsupport::outputFolder("x11"); }

} // namespace xtest

// Skips the test when no X server is there to talk to (fails under CI, where Xvfb is installed).
#define XTEST_REQUIRE_DISPLAY()                                                                      \
    do {                                                                                             \
        if (xtest::displayName().empty())                                                            \
            SKIP_FOR_MISSING_TOOL() << "no DISPLAY: X11 tests run under tests/support/run-under-xvfb"; \
    } while (0)
