// The path selector: typed paths taken or refused, "Browse ..." with a file or a folder dialog, and
// the path object it owns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/controls/upathselectorview.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/storage/fnpath.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

namespace fs = std::filesystem;

namespace {

struct Dialogs {
    std::vector<std::string> asked; // "file" or "folder"
    std::string answer;             // empty: cancelled
};

class PathSelector : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(std::getenv("OXBEAM_HOME")) / "selector";
        fs::create_directories(folder_ / "Audio");
        std::ofstream(folder_ / "song.wav") << "x";
        std::ofstream(folder_ / "other.wav") << "x";
        UPathChooser::setFileChooser([this](bool, const char*, const FFileType*, FNPath*) -> FNPath* {
            dialogs_.asked.push_back("file");
            return dialogs_.answer.empty() ? nullptr : new FNPath(dialogs_.answer.c_str(), FPath::kFile);
        });
        UPathChooser::setFolderChooser([this](const char*, FNPath*) -> FNPath* {
            dialogs_.asked.push_back("folder");
            return dialogs_.answer.empty() ? nullptr : new FNPath(dialogs_.answer.c_str(), FPath::kFolder);
        });
    }
    void TearDown() override
    {
        UPathChooser::setFileChooser(nullptr);
        UPathChooser::setFolderChooser(nullptr);
        fs::remove_all(folder_);
    }
    static std::string text(UPathSelectorView& view) { return view.getTextValue()->getString().getText(); }
    static std::string path(UPathSelectorView& view)
    {
        CmCString full;
        (void)view.getPath()->getFullPath(full);
        return full.getText();
    }
    static void type(UPathSelectorView& view, const std::string& typed)
    {
        view.getTextValue()->setText(typed.c_str());
        FDependencies::flushDeferred();
    }
    static void browse(UPathSelectorView& view) { view.getButton()->getValueObject()->setUserValue(1); }

    fs::path folder_;
    Dialogs dialogs_;
};

TEST_F(PathSelector, AFileThatMustExistRefusesMissingTypedPathsAndTakesABrowsedFile)
{
    auto view = FRef<UPathSelectorView>::adopt(
        new UPathSelectorView(URect(0, 0, 400, 20), 0x14, nullptr, "Song", "Browse ..."));
    EXPECT_EQ(view->getPath()->getKind(), FPath::kFile);
    EXPECT_EQ(text(*view), "") << "no path given: an empty one";
    ASSERT_NE(view->getButton(), nullptr);

    const std::string song = (folder_ / "song.wav").string();
    type(*view, song);
    EXPECT_EQ(path(*view), song);
    type(*view, (folder_ / "missing.wav").string());
    EXPECT_EQ(text(*view), song) << "the previous path's text comes back";
    EXPECT_EQ(path(*view), song);

    dialogs_.answer.clear();
    browse(*view);
    EXPECT_EQ(path(*view), song) << "a cancelled dialog changes nothing";
    dialogs_.answer = (folder_ / "nowhere.wav").string();
    browse(*view);
    EXPECT_EQ(path(*view), song) << "a chosen file that does not exist is not taken";
    dialogs_.answer = (folder_ / "other.wav").string();
    browse(*view);
    EXPECT_EQ(path(*view), dialogs_.answer);
    EXPECT_EQ(text(*view), dialogs_.answer);
    EXPECT_EQ(dialogs_.asked, (std::vector<std::string>{"file", "file", "file"}));
}

TEST_F(PathSelector, AFolderWithTheLabelAboveTakesEveryTypedPathAndBrowsesFolders)
{
    auto view = FRef<UPathSelectorView>::adopt(
        new UPathSelectorView(URect(0, 0, 400, 60), 0x21, nullptr, "Audio Folder", "Browse ..."));
    EXPECT_EQ(view->getPath()->getKind(), FPath::kFolder);
    type(*view, "/no/such/folder");
    EXPECT_EQ(path(*view), "/no/such/folder");

    dialogs_.answer = (folder_ / "Audio").string();
    browse(*view);
    EXPECT_EQ(dialogs_.asked, std::vector<std::string>{"folder"});
    EXPECT_EQ(path(*view), dialogs_.answer);
    EXPECT_EQ(text(*view), dialogs_.answer);

    // The same path object again only refreshes the text.
    FNPath* held = view->getPath();
    const int32_t count = held->getRetainCount();
    view->setPath(held);
    EXPECT_EQ(view->getPath(), held);
    EXPECT_EQ(held->getRetainCount(), count);

    view->setEnabled(false);
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(view->getButton()->isEnabled());
}

} // namespace
