// Test entry: every test binary writes only below a private temporary OXBEAM_HOME, removed at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "oxbeam-test-XXXXXX").string();
    const char* home = ::mkdtemp(pattern.data());
    if (home)
        ::setenv("OXBEAM_HOME", home, 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (home) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
