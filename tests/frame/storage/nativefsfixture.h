// A fixture for tests of the native file system: a fresh folder below OXBEAM_HOME per test, and small
// helpers to make and read files there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

class NativeFsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::string(std::getenv("OXBEAM_HOME")) + "/fs-" + test->test_suite_name() + "-" + test->name();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        fs = gNativeFileSystem;
        ASSERT_NE(fs, nullptr);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root, ignored);
    }

    std::string at(const std::string& relative) const { return root + "/" + relative; }
    // A new path object (released by the holder) for a file or folder below the test's folder.
    FNPath* file(const std::string& relative) { return hold(new FNPath(at(relative).c_str(), FPath::kFile)); }
    FNPath* folder(const std::string& relative) { return hold(new FNPath(at(relative).c_str(), FPath::kFolder)); }
    FNPath* hold(FNPath* path)
    {
        held.emplace_back(path);
        return path;
    }

    void write(const std::string& relative, const std::string& content)
    {
        std::filesystem::create_directories(std::filesystem::path(at(relative)).parent_path());
        std::ofstream(at(relative), std::ios::binary) << content;
    }
    std::string read(const std::string& relative) const
    {
        std::ifstream in(at(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool there(const std::string& relative) const
    {
        return std::filesystem::exists(std::filesystem::symlink_status(at(relative)));
    }
    // The names in a folder below the test's folder.
    std::set<std::string> names(const std::string& relative) const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(at(relative)))
            found.insert(entry.path().filename().string());
        return found;
    }

    struct Releaser {
        void operator()(FNPath* path) const { path->release(); }
    };
    std::string root;
    FNFileSystem* fs = nullptr;
    std::vector<std::unique_ptr<FNPath, Releaser>> held;
};
