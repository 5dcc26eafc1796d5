// Special folders: the OXBEAM_HOME redirection, the XDG fallbacks, the private temporary folder, and
// native paths placed in special folders with and without creating them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"

namespace fs = std::filesystem;

namespace {

// Sets (or unsets, for null) an environment variable for the holder's scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string home() { return std::string(std::getenv("OXBEAM_HOME")) + "/"; }

} // namespace

TEST(FSpecialFolders, OxbeamHomeRedirectsEveryFolder)
{
    EXPECT_EQ(std::string(getSpecialFolder(FNPath::kWorkFolder).getText()), home() + "config/");
    EXPECT_EQ(std::string(getSpecialFolder(FNPath::kProgramFolder).getText()), home() + "program/");
    EXPECT_EQ(std::string(getSpecialFolder(FNPath::kUserFolder).getText()), home() + "data/");
    EXPECT_EQ(std::string(getDocumentsFolder().getText()), home() + "documents/");
    for (int32_t none : {0, 4, 5, 7})
        EXPECT_TRUE(getSpecialFolder(none).isEmpty()) << none;

    const std::string temp = getSpecialFolder(FNPath::kTempFolder).getText();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.rfind(home() + "oxbeam-", 0), 0u);
    EXPECT_EQ(temp, getSpecialFolder(FNPath::kTempFolder).getText()); // made once
    struct stat info;
    ASSERT_EQ(::stat(temp.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(FSpecialFolders, WithoutOxbeamHomeTheXdgFoldersAndTheExecutableFolderServe)
{
    const std::string base = home() + "xdg/";
    ScopedEnvironment noRedirect("OXBEAM_HOME", nullptr);
    ScopedEnvironment fakeHome("HOME", (base + "home").c_str());
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", (base + "config").c_str());
        ScopedEnvironment data("XDG_DATA_HOME", (base + "data/").c_str());
        EXPECT_EQ(std::string(getSpecialFolder(FNPath::kWorkFolder).getText()), base + "config/Quillmark/Oxbeam ZQ/");
        EXPECT_EQ(std::string(getSpecialFolder(FNPath::kUserFolder).getText()), base + "data/Quillmark/Oxbeam ZQ/");
    }
    {
        // Relative XDG values are ignored; the home folder's defaults take over.
        ScopedEnvironment config("XDG_CONFIG_HOME", "relative/config");
        ScopedEnvironment data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(std::string(getSpecialFolder(FNPath::kWorkFolder).getText()),
                  base + "home/.config/Quillmark/Oxbeam ZQ/");
        EXPECT_EQ(std::string(getSpecialFolder(FNPath::kUserFolder).getText()),
                  base + "home/.local/share/Quillmark/Oxbeam ZQ/");
    }
    EXPECT_EQ(std::string(getDocumentsFolder().getText()), base + "home/");

    {
        // A relative OXBEAM_HOME still redirects, counted from the working folder.
        ScopedEnvironment relative("OXBEAM_HOME", "rel-home");
        const std::string cwd = fs::current_path().string();
        EXPECT_EQ(std::string(getSpecialFolder(FNPath::kWorkFolder).getText()), cwd + "/rel-home/config/");
    }

    const std::string program = getSpecialFolder(FNPath::kProgramFolder).getText();
    EXPECT_EQ(program, fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
}

TEST(FSpecialFolders, NativePathsInSpecialFoldersAreCreatedOnlyWhenAsked)
{
    fs::remove_all(home() + "data");
    FNPath path("skin.qrf", FNPath::kUserFolder, FPath::kFile, nullptr, false);
    EXPECT_FALSE(path.setSpecialFolder(FNPath::kUserFolder, nullptr, false)); // missing, not created
    EXPECT_FALSE(fs::exists(home() + "data"));

    EXPECT_TRUE(path.setSpecialFolder(FNPath::kUserFolder, "Skin Cache", true));
    EXPECT_EQ(std::string(path.fullPath().getText()), home() + "data/Skin Cache/skin.qrf");
    EXPECT_TRUE(fs::is_directory(home() + "data/Skin Cache"));

    EXPECT_TRUE(path.setSpecialFolder(FNPath::kUserFolder, "Later", false)); // the sub-folder is not tested
    EXPECT_EQ(std::string(path.folder().getText()), home() + "data/Later/");

    FNPath made("Key Commands.xml", FNPath::kWorkFolder, FPath::kFile, "Presets/Sub", true);
    EXPECT_TRUE(fs::is_directory(home() + "config/Presets/Sub"));
    EXPECT_EQ(std::string(made.folder().getText()), home() + "config/Presets/Sub/");

    FNPath system("x", FPath::kFile);
    EXPECT_FALSE(system.setSpecialFolder(FNPath::kSystemFolder, nullptr, true));
    EXPECT_TRUE(system.folder().isEmpty()); // unchanged
}
