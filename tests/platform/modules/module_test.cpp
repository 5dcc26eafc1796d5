// The module layer: the ownership and permission check, the walk for module files, and refusals of
// files that are not loadable libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/modules/module.h"

namespace fs = std::filesystem;

namespace {

class ModuleFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(std::getenv("OXBEAM_HOME")) / "modules";
        fs::remove_all(root);
        ASSERT_TRUE(platform::createModuleFolder(root.c_str()));
        fs::permissions(fs::path(std::getenv("OXBEAM_HOME")), fs::perms(0700));
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path file(const std::string& relative, fs::perms mode = fs::perms(0644))
    {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "not a library";
        fs::permissions(path, mode);
        return path;
    }

    fs::path root;
};

} // namespace

TEST_F(ModuleFolder, TrustsOnlyFilesAndFoldersOthersCannotWrite)
{
    std::string reason;
    EXPECT_TRUE(platform::isTrustedModulePath(file("Good.so").c_str(), &reason)) << reason;

    struct Case {
        const char* relative;
        fs::perms fileMode;
        const char* folderToOpen; // made group-writable when set
        const char* expected;
    } cases[] = {
        {"Group.so", fs::perms(0664), nullptr, "writable by others"},
        {"World.so", fs::perms(0646), nullptr, "writable by others"},
        {"Open/Inside.so", fs::perms(0644), "Open", "writable by others"},
        {"Missing.so", fs::perms(0644), nullptr, "cannot be found"},
    };
    for (const Case& c : cases) {
        fs::path path = root / c.relative;
        if (std::string(c.relative) != "Missing.so")
            path = file(c.relative, c.fileMode);
        if (c.folderToOpen)
            fs::permissions(root / c.folderToOpen, fs::perms(0775));
        reason.clear();
        EXPECT_FALSE(platform::isTrustedModulePath(path.c_str(), &reason)) << c.relative;
        EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
    }

    // A link resolves to its target, and the target's folders count.
    const fs::path target = file("Open/Target.so");
    fs::create_symlink(target, root / "Link.so");
    EXPECT_FALSE(platform::isTrustedModulePath((root / "Link.so").c_str(), &reason));
    EXPECT_FALSE(platform::isTrustedModulePath(nullptr, &reason));
}

TEST_F(ModuleFolder, ListsModuleFilesWithoutEnteringLinkedFolders)
{
    file("b.so");
    file("a.so");
    file("notes.txt");
    file("Sub/c.so");
    const fs::path elsewhere = fs::path(std::getenv("OXBEAM_HOME")) / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "d.so") << "x";
    fs::create_directory_symlink(elsewhere, root / "Linked");

    std::vector<std::string> found;
    ASSERT_TRUE(platform::listModuleFiles(root.c_str(), platform::kModuleExtension, found));
    const std::vector<std::string> expected = {(root / "Sub/c.so").string(), (root / "a.so").string(),
                                               (root / "b.so").string()};
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(platform::listModuleFiles((root / "none").c_str(), "so", found));
    fs::remove_all(elsewhere);
}

TEST_F(ModuleFolder, FilesThatAreNoLibrariesAreNotLoaded)
{
    std::string error;
    EXPECT_EQ(platform::openModule(file("Text.so").c_str(), &error), nullptr);
    EXPECT_NE(error.find("cannot be loaded"), std::string::npos) << error;
    EXPECT_EQ(platform::openModule(file("Shared.so", fs::perms(0666)).c_str(), &error), nullptr);
    EXPECT_NE(error.find("Module refused"), std::string::npos) << error;
    EXPECT_EQ(platform::findModuleSymbol(nullptr, "GetPluginFactory"), nullptr);
    platform::closeModule(nullptr);
}
