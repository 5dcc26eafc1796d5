// The diagnostic channel: lines with their category, to stderr or to a capture.
#include <gtest/gtest.h>

#include "frame/base/flog.h"

namespace {

TEST(FLog, LinesCarryTheirCategoryAndGoToStderrOutsideACapture)
{
    testing::internal::CaptureStderr();
    fLog(FLog::kStorage, "%s could not be read (%d)", "settings.json", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Storage: settings.json could not be read (2)\n");

    {
        FLogCapture capture;
        testing::internal::CaptureStderr();
        fLog(FLog::kModules, "refused");
        fLog(FLog::kThreads, "%s", std::string(300, 'x').c_str()); // longer than any fixed buffer
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(capture.lines().size(), 2u);
        EXPECT_EQ(capture.lines()[0], "Modules: refused");
        EXPECT_EQ(capture.lines()[1], "Threads: " + std::string(300, 'x'));
        EXPECT_TRUE(capture.contains("refused"));
        EXPECT_FALSE(capture.contains("Storage"));
    }
    // The capture gave stderr back.
    testing::internal::CaptureStderr();
    fLog(FLog::kSystem, "back");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "System: back\n");
}

} // namespace
