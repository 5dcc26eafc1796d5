// The file finder: names found by pattern and case below a search folder (links not followed),
// the search folder remembered in the settings, stopping, and the finder thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/cmfilenamefilter.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/ufilefinder.h"
#include "frame/gui/controls/ufinderview.h"
#include "frame/gui/controls/ufinderwindow.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uvalue.h"
#include "support/testlabels.h"

namespace fs = std::filesystem;

namespace {

class FileFinderTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        root_ = fs::path(std::getenv("OXBEAM_HOME")) / "finder-tree";
        outside_ = fs::path(std::getenv("OXBEAM_HOME")) / "finder-outside";
        fs::create_directories(root_ / "Session" / "Bounces");
        fs::create_directories(root_ / "Other");
        fs::create_directories(outside_);
        touch(root_ / "Session" / "Bounces" / "Final Mix.wav", 1536);
        touch(root_ / "Session" / "take.wav", 1024);
        touch(root_ / "Other" / "xacy.txt", 1);
        touch(outside_ / "Final Mix Copy.wav", 1);
        // A link to a folder outside the tree: the walk must not enter it.
        fs::create_directory_symlink(outside_, root_ / "Other" / "linked");
        folder_ = FRef<FNPath>::adopt(new FNPath(root_.c_str(), FPath::kFolder));
    }
    void TearDown() override
    {
        UPathChooser::setFolderChooser(nullptr);
        fs::remove_all(root_);
        fs::remove_all(outside_);
        WindowTest::TearDown();
    }
    static void touch(const fs::path& path, size_t bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(bytes, 'x');
    }
    // The names found with a name, a case setting and the tree as search folder.
    std::vector<std::string> find(const char* name, bool caseSensitive)
    {
        auto* filter = new CmFileNameFilter(name);
        filter->setCaseSensitive(caseSensitive);
        filter->setSearchFolder(folder_.get());
        auto finder = FRef<UFileFinder>::adopt(new UFileFinder(filter));
        filter->applyEditor(nullptr, false); // what the panel does before a search
        finder->search(filter, nullptr);
        std::vector<std::string> names;
        for (int32_t i = 0; i < finder->countResults(); ++i)
            names.push_back(static_cast<FPath*>(finder->getResultAt(i))->getName().getText());
        std::sort(names.begin(), names.end());
        FMessenger::dispatchMessages();
        return names;
    }

    fs::path root_;
    fs::path outside_;
    FRef<FNPath> folder_;
};

OXBEAM_TEST_LABEL(threaded, "FileFinderTest.*");
TEST_F(FileFinderTest, FindsByNameAndCaseBelowTheSearchFolderWithoutFollowingLinks)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(find("Final Mix", true), Names{"Final Mix.wav"});
    EXPECT_EQ(find("mix", false), Names{"Final Mix.wav"});
    EXPECT_EQ(find("mix", true), Names{});
    EXPECT_EQ(find("a?c", true), Names{"xacy.txt"});
    EXPECT_EQ(find("", true), (Names{"Bounces", "Final Mix.wav", "Other", "Session", "take.wav", "xacy.txt"}))
        << "an empty name finds every entry; a link is neither a result nor entered";
}

TEST_F(FileFinderTest, TheSearchFolderIsChosenShownAndRemembered)
{
    auto filter = FRef<CmFileNameFilter>::adopt(new CmFileNameFilter("mix"));
    auto editor = FRef<UView>::adopt(filter->createEditor());
    ASSERT_TRUE(filter->getFolderLabel());
    EXPECT_STREQ(filter->getFolderLabel()->getName(), "All");

    UPathChooser::setFolderChooser([this](const char*, FNPath*) {
        folder_->retain();
        return folder_.get();
    });
    filter->getFolderButton()->getValueObject()->setUserValue(1);
    EXPECT_EQ(filter->getSearchFolder(), folder_.get());
    EXPECT_STREQ(filter->getFolderLabel()->getName(), root_.c_str());

    // A new editor finds the remembered folder.
    auto second = FRef<CmFileNameFilter>::adopt(new CmFileNameFilter("mix"));
    auto secondEditor = FRef<UView>::adopt(second->createEditor());
    ASSERT_NE(second->getSearchFolder(), nullptr);
    CmCString shown;
    ASSERT_TRUE(second->getSearchFolder()->getFullPath(shown));
    EXPECT_STREQ(shown.getText(), root_.c_str());

    // Cancelling goes back to the whole machine, and so does a remembered folder that is gone.
    UPathChooser::setFolderChooser([](const char*, FNPath*) -> FNPath* { return nullptr; });
    filter->getFolderButton()->getValueObject()->setUserValue(1);
    EXPECT_EQ(filter->getSearchFolder(), nullptr);
    EXPECT_STREQ(filter->getFolderLabel()->getName(), "All");
    auto third = FRef<CmFileNameFilter>::adopt(new CmFileNameFilter("mix"));
    auto thirdEditor = FRef<UView>::adopt(third->createEditor());
    EXPECT_EQ(third->getSearchFolder(), nullptr);
}

TEST_F(FileFinderTest, EditorIsLockedDuringASearch)
{
    auto filter = FRef<CmFileNameFilter>::adopt(new CmFileNameFilter("mix"));
    auto editor = FRef<UView>::adopt(filter->createEditor());
    filter->applyEditor(editor.get(), false);
    EXPECT_FALSE(filter->getCaseValue()->isEnabled());
    EXPECT_FALSE(filter->getFolderButton()->isEnabled());
    EXPECT_STREQ(filter->getPattern().getPattern(), "*mix*");
    filter->applyEditor(editor.get(), true);
    EXPECT_TRUE(filter->getCaseValue()->isEnabled());
    EXPECT_TRUE(filter->getFolderButton()->isEnabled());
}

// A deeper tree, searched on the finder thread through a window that closes mid-search.
TEST_F(FileFinderTest, ThreadedSearchStopsOnRequestAndClosingItsWindowEndsTheThread)
{
    for (int i = 0; i < 300; ++i) {
        const fs::path folder = root_ / "Many" / ("f" + std::to_string(i));
        fs::create_directories(folder);
        touch(folder / "a.wav", 1);
    }
    auto* filter = new CmFileNameFilter("Final Mix");
    filter->setSearchFolder(folder_.get());
    auto finder = FRef<UFileFinder>::adopt(new UFileFinder(filter));
    UWindow* window = finder->openWindow("Find File", UFinderView::kThreadedSearch | UFinderView::kStatusLine);
    ASSERT_NE(window, nullptr);
    window->show();
    UFinderView* panel = static_cast<UFinderWindow*>(window)->getPanel();
    ASSERT_NE(panel, nullptr);

    panel->getStartButton()->getValueObject()->setUserValue(1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (panel->isRunning() && std::chrono::steady_clock::now() < end) {
        FMessenger::dispatchMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(panel->isRunning());
    FMessenger::dispatchMessages();
    ASSERT_EQ(finder->countResults(), 1);
    EXPECT_STREQ(static_cast<FPath*>(finder->getResultAt(0))->getName().getText(), "Final Mix.wav");
    EXPECT_STREQ(panel->getStatusLine()->getName(), "1 file(s) found");

    panel->getStartButton()->getValueObject()->setUserValue(1);
    panel->getStopButton()->getValueObject()->setUserValue(1);
    panel->getStartButton()->getValueObject()->setUserValue(1); // ignored: still running or done
    window->close(); // waits for the thread whatever it was doing
    EXPECT_EQ(finder->getView(), nullptr);
    FMessenger::dispatchMessages();
}

} // namespace
