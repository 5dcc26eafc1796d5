// On a real X server (Xvfb): a file finder window inside the frame searches a small tree on the main
// thread and shows its results with name, folder and size; the screenshot is written as PNG for a
// person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/cmfilenamefilter.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/ufilefinder.h"
#include "frame/gui/controls/ufinderview.h"
#include "frame/gui/controls/ufinderwindow.h"
#include "frame/gui/core/udesktop.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uvalue.h"
#include "platform/window/windowsystem.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace fs = std::filesystem;

namespace {

class FinderWindow : public xtest::X11ShownFrameTest {
protected:
    FinderWindow() : X11ShownFrameTest("Finder Tests", "OxbeamXFinder") {}
};

TEST_F(FinderWindow, AFileFinderWindowListsWhatItFound)
{
    const fs::path root = fs::path(std::getenv("OXBEAM_HOME")) / "Projects";
    fs::create_directories(root / "Song" / "Bounces");
    fs::create_directories(root / "Song" / "Audio");
    std::ofstream(root / "Song" / "Bounces" / "Final Mix.wav") << std::string(1536, 'x');
    std::ofstream(root / "Song" / "Bounces" / "Final Mix (radio).wav") << std::string(3 * 1024 * 1024, 'x');
    std::ofstream(root / "Song" / "Audio" / "mix bus.wav") << std::string(1024, 'x');
    std::ofstream(root / "Song" / "Audio" / "vocal.wav") << "x";

    auto* filter = new CmFileNameFilter("mix");
    auto folder = FRef<FNPath>::adopt(new FNPath(root.c_str(), FPath::kFolder));
    filter->setSearchFolder(folder.get());
    auto finder = FRef<UFileFinder>::adopt(new UFileFinder(filter));
    // A size kept from an earlier window of this finder, with room for all three columns.
    ASSERT_NE(FDefaultPool::get(), nullptr);
    FDefaultPool::get()->setObject("UFileFinder", "Size", new UPoint(640, 380), 0);
    UWindow* window = finder->openWindow("Find File", UFinderView::kStatusLine | UFinderView::kMultipleSelection);
    ASSERT_NE(window, nullptr);
    window->show();
    run(100);
    UFinderView* panel = static_cast<UFinderWindow*>(window)->getPanel();
    ASSERT_NE(panel, nullptr);
    // The shown editor shows the folder chosen in code; the search runs on the main thread.
    panel->getStartButton()->getValueObject()->setUserValue(1);
    run(200);
    EXPECT_EQ(finder->countResults(), 3);
    EXPECT_TRUE(panel->getStartButton()->isEnabled());
    EXPECT_TRUE(filter->getCaseValue()->isEnabled());
    EXPECT_TRUE(filter->getFolderButton()->isEnabled());

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "file-finder.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(fs::file_size(png), 1000u);
    window->close();
    run(50);
    fs::remove_all(root);
}

} // namespace
