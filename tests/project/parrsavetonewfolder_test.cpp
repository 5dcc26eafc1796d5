// Saving a project with its media into a new folder: where the copies land, the switch of the
// project to them, and the roll-back after a failed copy or too little space.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/storage/fnpath.h"
#include "media/pmediadescriptor.h"
#include "media/ppool.h"
#include "project/parrange.h"
#include "project/parrsavetonewfolder.h"
#include "project/pprojectfile.h"

namespace fs = std::filesystem;

namespace {

class SaveToNewFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = new MProject;
        MProject::setInstance(project_);
        char pattern[] = "/tmp/oxbeam-savefolder-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base_ = pattern;
        old_ = base_ / "Projects" / "Song";
        fresh_ = base_ / "New";
        fs::create_directories(old_ / "Audio" / "Sub");
        fs::create_directories(old_ / "Edits"); // an empty sub-folder of the project
        fs::create_directories(base_ / "Loops" / "A");
        fs::create_directories(base_ / "Loops" / "B");
        fs::create_directories(fresh_);
        auto folder = FRef<FNPath>::adopt(new FNPath(old_.c_str(), FPath::kFolder));
        document_ = FRef<PArrangement>::adopt(new PArrangement(folder.get()));
        auto path = FRef<FNPath>::adopt(new FNPath((old_ / "Song.opr").c_str(), FPath::kFile));
        document_->setPath(path.get());
        ASSERT_EQ(projectfile::save(*document_, (old_ / "Song.opr").c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
        kick_ = addMedium(old_ / "Audio" / "kick.wav", 2);
        snare_ = addMedium(old_ / "Audio" / "Sub" / "snare.wav", 1);
        loopA_ = addMedium(base_ / "Loops" / "A" / "loop.wav", 1);
        loopB_ = addMedium(base_ / "Loops" / "B" / "loop.wav", 1);
        notes_ = addMedium(base_ / "Loops" / "notes.txt", 1);
        unused_ = addMedium(old_ / "Audio" / "unused.wav", 0);
        // An audio file is known by its content too, whatever its name says.
        take_ = addMedium(base_ / "Loops" / "take", 1);
        std::ofstream(base_ / "Loops" / "take", std::ios::binary)
            << std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0", 36);
    }
    void TearDown() override
    {
        document_ = nullptr;
        fs::remove_all(base_);
        MProject::setInstance(nullptr);
        project_->release();
    }
    PMediaDescriptor* addMedium(const fs::path& file, int32_t uses)
    {
        std::ofstream(file) << "data of " << file.filename().string();
        auto path = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
        auto medium = FRef<PMediaDescriptor>::adopt(new PMediaDescriptor(path.get()));
        pool()->addMediaDescriptor(medium.get());
        for (int32_t use = 0; use < uses; ++use)
            (void)medium->activate(nullptr); // what each event that plays the medium does
        return medium.get();
    }
    PPool* pool() const { return PPool::of(document_->getRoot()); }
    static std::string fileOf(const PMediaDescriptor* medium) { return medium->getFile(0)->nativePath().getText(); }
    static size_t countFiles(const fs::path& folder)
    {
        size_t n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            n += entry.is_regular_file() ? 1 : 0;
        return n;
    }

    MProject* project_ = nullptr;
    fs::path base_, old_, fresh_;
    FRef<PArrangement> document_;
    PMediaDescriptor *kick_ = nullptr, *snare_ = nullptr, *loopA_ = nullptr, *loopB_ = nullptr,
                     *notes_ = nullptr, *unused_ = nullptr, *take_ = nullptr;
};

TEST_F(SaveToNewFolder, CopiesEveryMediumSwitchesToTheCopiesAndReopensThere)
{
    for (const bool removeUnused : {false, true}) {
        SCOPED_TRACE(removeUnused);
        if (removeUnused) {
            TearDown();
            SetUp();
        }
        PSaveToNewFolder run(*document_, {false, false, removeUnused, "Moved/Song"});
        ASSERT_EQ(run.run(fresh_.c_str(), nullptr, nullptr), PSaveToNewFolder::Result::kSaved);
        // Inside the old folder: the same place below the new one; audio from elsewhere into
        // "Audio", a second name there with -01; anything else into the folder itself.
        EXPECT_EQ(fileOf(kick_), (fresh_ / "Audio" / "kick.wav").string());
        EXPECT_EQ(fileOf(snare_), (fresh_ / "Audio" / "Sub" / "snare.wav").string());
        EXPECT_EQ(fileOf(loopA_), (fresh_ / "Audio" / "loop.wav").string());
        EXPECT_EQ(fileOf(loopB_), (fresh_ / "Audio" / "loop-01.wav").string());
        EXPECT_EQ(fileOf(notes_), (fresh_ / "notes.txt").string());
        EXPECT_EQ(fileOf(take_), (fresh_ / "Audio" / "take").string());
        for (PMediaDescriptor* medium : {kick_, snare_, loopA_, loopB_, notes_, take_})
            EXPECT_EQ(medium->getStatus(), PMediaDescriptor::kAvailable) << fileOf(medium);
        EXPECT_EQ(pool()->countMedia(), removeUnused ? 6 : 7);
        EXPECT_EQ(fs::exists(fresh_ / "Audio" / "unused.wav"), !removeUnused);
        EXPECT_FALSE(fs::exists(fresh_ / "Edits")); // the recreated tree keeps no empty folder
        // The originals stay; the name became one valid file name.
        EXPECT_TRUE(fs::exists(old_ / "Audio" / "kick.wav"));
        EXPECT_TRUE(fs::exists(base_ / "Loops" / "B" / "loop.wav"));
        const fs::path file = fresh_ / "Moved_Song.opr";
        EXPECT_EQ(run.getProjectPath(), file.string());
        EXPECT_EQ(std::string(document_->getPath()->nativePath().getText()), file.string());
        projectfile::ReadResult reopened = projectfile::read(file.c_str());
        ASSERT_EQ(reopened.status, projectfile::ReadResult::kOpened);
        ASSERT_NE(reopened.document->getRoot()->getProjectFolder(), nullptr);
        EXPECT_EQ(fs::path(reopened.document->getRoot()->getProjectFolder()->nativePath().getText()).lexically_normal(),
                  fresh_.lexically_normal());
    }
}

TEST_F(SaveToNewFolder, AFailedCopyOrTooLittleSpaceLeavesTheProjectAsItWas)
{
    const std::string before = fileOf(kick_);
    {
        PSaveToNewFolder run(*document_, {false, false, false, "Song"});
        run.setFreeSpace([](const char*, int64_t* free) { *free = 100; return true; });
        EXPECT_EQ(run.run(fresh_.c_str(), nullptr, nullptr), PSaveToNewFolder::Result::kNoSpace);
        EXPECT_GT(run.getSpaceNeeded(), PSaveToNewFolder::kSpaceMargin);
        EXPECT_EQ(countFiles(fresh_), 0u);
    }
    {
        // A medium that no copy can read: a pipe where its file should be, met after two copies.
        fs::remove(base_ / "Loops" / "A" / "loop.wav");
        ASSERT_EQ(::mkfifo((base_ / "Loops" / "A" / "loop.wav").c_str(), 0600), 0);
        PSaveToNewFolder run(*document_, {false, false, false, "Song"});
        EXPECT_EQ(run.run(fresh_.c_str(), nullptr, nullptr), PSaveToNewFolder::Result::kCopyFailed);
        EXPECT_TRUE(fs::is_empty(fresh_)); // copies and recreated folders removed again
        EXPECT_EQ(fileOf(kick_), before);
        EXPECT_EQ(std::string(document_->getRoot()->getProjectFolder()->nativePath().getText()).rfind(old_.string(), 0), 0u);
        EXPECT_EQ(std::string(document_->getPath()->nativePath().getText()), (old_ / "Song.opr").string());
    }
    {
        bool cancel = true;
        PSaveToNewFolder run(*document_, {false, false, false, "Song"});
        EXPECT_EQ(run.run(fresh_.c_str(), nullptr, &cancel), PSaveToNewFolder::Result::kCancelled);
        EXPECT_TRUE(fs::is_empty(fresh_));
    }
    std::ofstream(fresh_ / "other.txt") << "x";
    PSaveToNewFolder run(*document_, {false, false, false, "Song"});
    EXPECT_EQ(run.run(fresh_.c_str(), nullptr, nullptr), PSaveToNewFolder::Result::kFolderNotEmpty);
    EXPECT_EQ(fileOf(kick_), before);
}

} // namespace
