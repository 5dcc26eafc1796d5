// On a real X server (Xvfb): the file selector's dialog browsing a small folder tree, its screenshot
// written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "collect/cmlinkedlist.h"
#include "frame/base/fref.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/skinned/ufileselector.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace fs = std::filesystem;

namespace {
class FileSelectorShot : public xtest::X11ShownFrameTest {
protected:
    FileSelectorShot() : X11ShownFrameTest("File Selector Shot", "OxbeamXFiles") {}

};

TEST_F(FileSelectorShot, BrowsesAFolderTree)
{
    const fs::path root = fs::path(std::getenv("OXBEAM_HOME")) / "Songs";
    fs::create_directories(root / "Drums");
    fs::create_directories(root / "Vocals");
    fs::create_directories(root / ".backup");
    for (const char* name : {"Intro.wav", "Verse.wav", "Chorus.WAV", "Bass.mid", "notes.txt", ".hidden.wav"})
        std::ofstream(root / name) << "x";
    auto types = FRef<CmLinkedList>::adopt(new CmLinkedList);
    types->ownership = CmOwnership::kOwns;
    types->add(new FFileType("Wave File", "WAVE", "wav"));
    types->add(new FFileType("MIDI File", "Midi", "mid"));
    types->add(new FFileType("Text File", "TEXT", "txt"));
    auto start = FRef<FNPath>::adopt(new FNPath(root.c_str(), FPath::kFolder));
    UFileSelector selector(UFileSelector::kOpen, "Import Audio File", types.get(), -1, start.get());

    // Shown without its modal run, so that the test can look at it.
    auto* dialog = new UFileSelectorDialog(selector, start.get(), "");
    static_cast<UWindow*>(dialog)->show();
    run(100);
    dialog->selectEntry("Verse.wav", false);
    run(300);
    EXPECT_EQ(dialog->getEntries().size(), 7u); // two folders and the five files of "All Types"

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "file-selector.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    dialog->close();
    run(50);
    dialog->release();
}
} // namespace
