// Tests that need a tool or module from outside (python3, jq, xmllint, a locale, Xvfb) skip without it
// on a developer's machine; under CI (CI=true) scripts/deps has installed them, so a missing one fails.
#pragma once

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace testsupport {

inline bool runsInCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

inline ::testing::TestPartResult::Type missingToolResult()
{
    return runsInCi() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

} // namespace testsupport

// Use as GTEST_SKIP(): `SKIP_FOR_MISSING_TOOL() << "jq is not installed";` returns from the test, as a
// skip, or as a failure under CI.
#define SKIP_FOR_MISSING_TOOL()                                                                      \
    return ::testing::internal::AssertHelper(::testsupport::missingToolResult(), __FILE__, __LINE__,  \
                                             ::testsupport::runsInCi()                                \
                                                 ? "missing under CI (scripts/deps installs it)"      \
                                                 : "skipped")                                         \
        = ::testing::Message()
