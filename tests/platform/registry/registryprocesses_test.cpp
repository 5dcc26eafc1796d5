// The settings store across processes: two processes writing at once lose no value, and a process
// killed in the middle of its writes leaves a whole, readable file behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry/registry.h"

namespace fs = std::filesystem;
using platform::Registry;

namespace {

class RegistryProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::getenv("OXBEAM_HOME");
        folder_ = fs::path(previous_) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder_);
        ::setenv("OXBEAM_HOME", folder_.c_str(), 1);
    }
    void TearDown() override { ::setenv("OXBEAM_HOME", previous_.c_str(), 1); }

    // Writes `count` values named prefix0.. in a child process; returns its pid.
    static pid_t writeInChild(const char* prefix, int count)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Registry registry;
            bool ok = true;
            for (int i = 0; i < count; ++i) {
                const std::string name = prefix + std::to_string(i);
                ok = registry.writeValue(Registry::kCurrentUser, "Shared", name, &i, 4, Registry::kDword) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        return pid;
    }

    std::string previous_;
    fs::path folder_;
};

} // namespace

TEST_F(RegistryProcesses, TwoProcessesWritingAtOnceLoseNoValue)
{
    const pid_t one = writeInChild("a", 30);
    const pid_t two = writeInChild("b", 30);
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(one, &status, 0), one);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(::waitpid(two, &status, 0), two);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Registry reader;
    EXPECT_EQ(reader.countValues(Registry::kCurrentUser, "Shared"), 60);
}

TEST_F(RegistryProcesses, AKillDuringWritesLeavesAWholeFile)
{
    {
        Registry registry;
        const int32_t kept = 42;
        ASSERT_TRUE(registry.writeValue(Registry::kCurrentUser, "Kept", "Value", &kept, 4, Registry::kDword));
    }
    for (int round = 0; round < 8; ++round) {
        const pid_t child = writeInChild("w", 100000);
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(20000 + round * 7000)); // somewhere in the middle of its writes
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        Registry reader;
        std::vector<uint8_t> data;
        int32_t type = 0;
        ASSERT_TRUE(reader.readValue(Registry::kCurrentUser, "Kept", "Value", data, &type)) << "round " << round;
        ASSERT_EQ(data.size(), 4u);
        int32_t value = 0;
        std::memcpy(&value, data.data(), 4);
        EXPECT_EQ(value, 42);
    }
    // Nothing was set aside as damaged: every file the children left was whole.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
}
