// The application's project commands as the user meets them: the alerts of opening a newer backup,
// an unreadable file, a failed save over an earlier file.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/base/fref.h"
#include "frame/gui/controls/ualert.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"
#include "program/papp.h"
#include "project/parrange.h"
#include "project/pprojectfile.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace fs = std::filesystem;

namespace {

class ApplicationProjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/oxbeam-appprojects-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        UAlert::clearAnswers();
        UAlert::clearShownTexts();
    }
    void TearDown() override
    {
        UAlert::clearAnswers();
        fs::remove_all(folder_);
    }
    std::string path(const char* name) const { return (folder_ / name).string(); }

    FRef<PApplication> application_ = FRef<PApplication>::adopt(new PApplication);
    fs::path folder_;
};

TEST_F(ApplicationProjects, NewerBackupIsOfferedAndOpenedUnderANewName)
{
    FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    const std::string file = path("Song.opr");
    FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
    ASSERT_TRUE(application_->saveDocument(document.get(), target.get()));
    document->author = "backup";
    const std::string backup = path("Song.bak");
    FRef<FNPath> backupPath = FRef<FNPath>::adopt(new FNPath(backup.c_str(), FPath::kFile));
    ASSERT_TRUE(application_->saveDocument(document.get(), backupPath.get()));
    EXPECT_EQ(document->getPath(), nullptr); // the backup left the document alone
    fs::last_write_time(backup, fs::last_write_time(file) + std::chrono::seconds(5));
    std::ofstream(path("Song.csh")) << "cache of the project file";

    UAlert::queueAnswer(1); // "Open"
    UAlert::queueAnswer(1); // the rename notice
    GDocument* opened = application_->openDocument(target.get(), true);
    ASSERT_NE(opened, nullptr);
    const auto& shown = UAlert::getShownTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "This backup project \"Song.bak\" will be renamed \"Song-01.opr\"");
    EXPECT_EQ(std::string(static_cast<PArrangement*>(opened)->author.getText()), "backup");
    EXPECT_TRUE(fs::exists(path("Song-01.opr")));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_FALSE(fs::exists(path("Song.csh"))); // it described the project, not the backup
    opened->release();
}

TEST_F(ApplicationProjects, FailedSaveOverAnEarlierFileSaysItIsUnchanged)
{
    FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    // A file size limit below the project's size makes the write fail (even for a privileged
    // user); the earlier file stays.
    const std::string file = path("Song.opr");
    std::ofstream(file) << "earlier";
    FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = application_->saveDocument(document.get(), target.get());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    const std::string& message = UAlert::getShownTexts()[0];
    EXPECT_EQ(message.rfind("The project could not be saved, because:\n", 0), 0u) << message;
    EXPECT_NE(message.find("\nThe previous version of the project has been left unchanged."), std::string::npos);
    std::ifstream in(file);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "earlier");
}

TEST_F(ApplicationProjects, UnreadableFileIsRefusedWithItsMessage)
{
    std::ofstream(path("junk.opr")) << "not a project";
    FRef<FNPath> junk = FRef<FNPath>::adopt(new FNPath(path("junk.opr").c_str(), FPath::kFile));
    EXPECT_EQ(application_->openDocument(junk.get(), true), nullptr);
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_EQ(UAlert::getShownTexts()[0], "Invalid project file \"junk.opr\" !");
}

TEST_F(ApplicationProjects, FileTypesPoolFilesAndLoadWarnings)
{
    std::vector<const FFileType*> opening, saving;
    ASSERT_TRUE(application_->getDocumentFileTypes(true, opening));
    ASSERT_TRUE(application_->getDocumentFileTypes(false, saving));
    ASSERT_EQ(opening.size(), 2u);
    ASSERT_EQ(saving.size(), 1u);
    EXPECT_EQ(std::string(opening[0]->getExtension().getText()), "opr");
    EXPECT_EQ(std::string(opening[1]->getExtension().getText()), "kpr");
    EXPECT_EQ(opening[0]->getTypeCode(), opening[1]->getTypeCode());
    EXPECT_EQ(&application_->getDocumentFileType(), saving[0]);

    // A pool file is the pool's to open: refused without a word.
    std::ofstream(path("Media.npl")) << "pool";
    FRef<FNPath> pool = FRef<FNPath>::adopt(new FNPath(path("Media.npl").c_str(), FPath::kFile));
    EXPECT_EQ(application_->openDocument(pool.get(), true), nullptr);
    EXPECT_TRUE(UAlert::getShownTexts().empty());

    // What the mixer could not restore is shown in one alert, a line each.
    FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath(path("Song.opr").c_str(), FPath::kFile));
    ASSERT_TRUE(application_->saveDocument(document.get(), target.get()));
    FRef<ZRTMixerDevice> mixer = FRef<ZRTMixerDevice>::adopt(new ZRTMixerDevice);
    mixer->addLoadWarning("Plug-in \"Echo\" not found");
    mixer->addLoadWarning("Plug-in \"Hall\" not found");
    GDocument* opened = application_->openDocument(target.get(), true);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_EQ(UAlert::getShownTexts()[0], "Plug-in \"Echo\" not found\nPlug-in \"Hall\" not found");
    opened->release();
}

} // namespace
