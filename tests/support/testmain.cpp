// Test entry: every test binary writes only below a private temporary OXBEAM_HOME, removed at the end.
// With --label=<name> only the tests carrying that label run (testlabels.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/testlabels.h"

namespace {

// GoogleTest's pattern syntax: '*' any run of characters, '?' one character.
bool matchesPattern(std::string_view name, std::string_view pattern)
{
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*')
        return matchesPattern(name, pattern.substr(1)) || (!name.empty() && matchesPattern(name.substr(1), pattern));
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           matchesPattern(name.substr(1), pattern.substr(1));
}

bool anyTestMatches(std::string_view pattern)
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
            if (matchesPattern(name, pattern))
                return true;
        }
    }
    return false;
}

// Narrows the run to the label's tests; false (with a message) for a label or pattern that names
// nothing, so that a renamed test cannot drop out of its run unnoticed.
bool selectLabel(const std::string& label)
{
    const auto found = testsupport::testLabels().find(label);
    if (found == testsupport::testLabels().end()) {
        std::fprintf(stderr, "no test carries the label '%s'\n", label.c_str());
        return false;
    }
    std::string filter;
    for (const std::string& pattern : found->second) {
        if (!anyTestMatches(pattern)) {
            std::fprintf(stderr, "the label '%s' names '%s', which matches no test\n", label.c_str(), pattern.c_str());
            return false;
        }
        filter += (filter.empty() ? "" : ":") + pattern;
    }
    GTEST_FLAG_SET(filter, filter);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string label;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--label=", 8) == 0)
            label = argv[i] + 8;
    }
    if (!label.empty() && !selectLabel(label))
        return 1;

    std::string pattern = (std::filesystem::temp_directory_path() / "oxbeam-test-XXXXXX").string();
    const char* home = ::mkdtemp(pattern.data());
    if (home)
        ::setenv("OXBEAM_HOME", home, 1);
    const int result = RUN_ALL_TESTS();
    if (home) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
