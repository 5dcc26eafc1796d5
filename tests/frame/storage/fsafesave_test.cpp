// Whole-file saves leave nothing behind: the temporary file of a save whose process died mid-write
// goes with the next save of the same file, or when the file is read, and nothing else does.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/storage/fsafesave.h"

namespace fs = std::filesystem;

namespace {

// The number of a process that has ended (a child reaped at once).
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class SafeSaveLeftovers : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/oxbeam-safesave-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    void touch(const std::string& name) const { std::ofstream(folder / name) << "half a project"; }

    fs::path folder;
};

TEST_F(SafeSaveLeftovers, OnlyTheTemporariesOfEndedSavesOfThisFileGo)
{
    const std::string dead = std::to_string(endedProcess());
    const std::string mine = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool goes;
    };
    const Case cases[] = {
        {"Song.opr.tmp-" + dead + "-1", true},
        {"Song.opr.tmp-" + dead + "-17", true},
        {"Song.opr.tmp-" + mine + "-1", false},     // this process may be writing it
        {"Song.opr.tmp-1-1", false},                // its process runs
        {"Other.opr.tmp-" + dead + "-1", false},    // another file's
        {"Song.opr.tmp-" + dead + "-1x", false},    // not the pattern
        {"Song.opr.tmp-" + dead, false},
        {"Song.opr.tmp--1", false},
        {"xSong.opr.tmp-" + dead + "-1", false},
        {"Song.opr", false},
    };
    for (const Case& c : cases)
        touch(c.name);
    // A link and a folder of the pattern are not ours to remove.
    fs::create_symlink(folder / "Song.opr", folder / ("Song.opr.tmp-" + dead + "-2"));
    fs::create_directory(folder / ("Song.opr.tmp-" + dead + "-3"));

    EXPECT_EQ(FSafeSave::removeStaleTemporaries((folder / "Song.opr").string()), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(folder / c.name), !c.goes) << c.name;
    EXPECT_TRUE(fs::is_symlink(folder / ("Song.opr.tmp-" + dead + "-2")));
    EXPECT_TRUE(fs::is_directory(folder / ("Song.opr.tmp-" + dead + "-3")));
}

TEST_F(SafeSaveLeftovers, TheNextSaveTakesAwayWhatAnInterruptedOneLeft)
{
    const std::string target = (folder / "Song.opr").string();
    const std::string leftover = target + ".tmp-" + std::to_string(endedProcess()) + "-1";
    std::ofstream(leftover) << "half a project";
    ASSERT_TRUE(fs::exists(leftover));
    const std::string bytes = "the whole project";
    ASSERT_TRUE(FSafeSave::write(target.c_str(), bytes.data(), int64_t(bytes.size())));
    EXPECT_FALSE(fs::exists(leftover));
    int32_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "only the saved file is left";
}

} // namespace
