// The file selector run modally over a folder tree: the folder remembered per type, the filters,
// several files, the replace question, new folders and the names and paths it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/skinned/ufileselector.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "scripteddialog.h"

namespace fs = std::filesystem;

namespace {
using Strings = std::vector<std::string>;

class FileSelectorTest : public ScriptedDialogTest {
protected:
    FileSelectorTest() : ScriptedDialogTest("File Selector Tests") {}

    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        root_ = fs::path(std::getenv("OXBEAM_HOME")) / "selector-tree";
        fs::remove_all(root_);
        fs::create_directories(root_ / "Audio" / "Takes");
        fs::create_directories(root_ / "Midi");
        fs::create_directories(root_ / ".cache");
        for (const char* name : {"b.wav", "a.wav", "X.WAV", "song.mid", ".hidden.wav", "notes.txt"})
            touch(root_ / "Audio" / name);
        touch(root_ / "Midi" / "groove.mid");
        types_ = FRef<CmLinkedList>::adopt(new CmLinkedList);
        types_->ownership = CmOwnership::kOwns;
        types_->add(new FFileType("Wave File", "WAVE", "wav"));
        types_->add(new FFileType("MIDI File", "Midi", "mid"));
        audio_ = folder(root_ / "Audio");
        UAlert::clearAnswers();
        UAlert::clearShownTexts();
    }
    void TearDown() override
    {
        UAlert::clearAnswers();
        ScriptedDialogTest::TearDown();
    }
    static void touch(const fs::path& path) { std::ofstream(path) << "x"; }
    static UFileSelectorDialog* running() { return UFileSelector::getRunningDialog(); }
    // Steps on the running dialog; the last one that does not close it is followed by Cancel.
    void on(std::function<void(UFileSelectorDialog&)> f)
    {
        step([f] {
            if (UFileSelectorDialog* d = running())
                f(*d);
        });
    }
    FRef<FNPath> folder(const fs::path& p) { return FRef<FNPath>::adopt(new FNPath(p.c_str(), FPath::kFolder)); }
    static std::string pathOf(FNPath* path)
    {
        CmCString text;
        path->getFullPath(text);
        return text.getText();
    }

    fs::path root_;
    FRef<CmLinkedList> types_;
    FRef<FNPath> audio_; // the selectors' start folder (they do not hold it)
};
} // namespace

TEST_F(FileSelectorTest, ListsFoldersFirstThenTheFilesOfTheFilterSortedWithoutHiddenOnes)
{
    Strings wave, midi, all, any, labels;
    on([&](UFileSelectorDialog& d) {
        labels = d.getFilterLabels();
        wave = d.getEntries();
        d.chooseFilter(1);
        midi = d.getEntries();
        d.chooseFilter(2);
        all = d.getEntries();
        d.chooseFilter(3);
        any = d.getEntries();
        d.close();
    });
    UFileSelector selector(UFileSelector::kOpen, nullptr, types_.get(), 0, audio_.get());
    EXPECT_EQ(selector.run(), 0);
    EXPECT_EQ(labels, (Strings{"Wave File (.wav)", "MIDI File (.mid)", "All Types: (*.wav;*.mid)", "Any Type (*.*)"}));
    EXPECT_EQ(wave, (Strings{"Takes/", "a.wav", "b.wav", "X.WAV"}));
    EXPECT_EQ(midi, (Strings{"Takes/", "song.mid"}));
    EXPECT_EQ(all, (Strings{"Takes/", "a.wav", "b.wav", "song.mid", "X.WAV"}));
    EXPECT_EQ(any, (Strings{"Takes/", "a.wav", "b.wav", "notes.txt", "song.mid", "X.WAV"}));
}

TEST_F(FileSelectorTest, OpenReturnsThePickedFileAsNamedAndRemembersItsFolderForTheType)
{
    // "X.WAV" stays "X.WAV": with the type's extension it would name a file that does not exist.
    on([](UFileSelectorDialog& d) {
        d.selectEntry("X.WAV", false);
        d.accept();
    });
    {
        UFileSelector selector(UFileSelector::kOpen, nullptr, types_.get(), 0, audio_.get());
        ASSERT_EQ(selector.run(), 1);
        EXPECT_EQ(pathOf(selector.getPath(0)), (root_ / "Audio" / "X.WAV").string());
        ASSERT_NE(selector.getCurrentFileType(), nullptr);
        EXPECT_STREQ(selector.getCurrentFileType()->getExtension().getText(), "wav");
    }
    // Without a start path the file system remembers the chosen file's folder for the type, and
    // the next dialog for the type starts there.
    on([this](UFileSelectorDialog& d) {
        d.showFolder(*folder(root_ / "Audio"));
        d.setFileName("a.wav");
        d.accept();
    });
    FRef<FNPath> first = FRef<FNPath>::adopt(gNativeFileSystem->selectFileToOpen("Open", types_.get(), 0, nullptr));
    ASSERT_TRUE(first);
    EXPECT_EQ(pathOf(first.get()), (root_ / "Audio" / "a.wav").string());
    FNPath* lastFolder = nullptr;
    CmCString key;
    EXPECT_TRUE(FNFileSystem::findTypeDefaultFolder(lastFolder, key, types_.get(), 0));
    EXPECT_STREQ(key.getText(), "Default Path for \".wav\" Files");
    EXPECT_EQ(pathOf(lastFolder), (root_ / "Audio").string());
    std::string startedIn;
    on([&](UFileSelectorDialog& d) {
        startedIn = pathOf(const_cast<FNPath*>(&d.getFolder()));
        d.close();
    });
    FRef<FNPath> none = FRef<FNPath>::adopt(gNativeFileSystem->selectFileToOpen("Open", types_.get(), 0, nullptr));
    EXPECT_FALSE(none);
    EXPECT_EQ(startedIn, (root_ / "Audio").string());
}

TEST_F(FileSelectorTest, OpensSeveralFilesInTheOrderPicked)
{
    bool notFound = false;
    on([&](UFileSelectorDialog& d) {
        d.selectEntry("b.wav", true);
        d.selectEntry("a.wav", true);
        d.setFileName("\"b.wav\" \"missing.wav\"");
        notFound = !d.accept();
        d.setFileName("");
        d.selectEntry("b.wav", true);
        d.selectEntry("a.wav", true);
        d.accept();
    });
    UAlert::queueAnswer(1);
    UFileSelector selector(UFileSelector::kOpenSeveral, nullptr, types_.get(), 0, audio_.get());
    ASSERT_EQ(selector.run(), 2);
    EXPECT_TRUE(notFound);
    EXPECT_EQ(pathOf(selector.getPath(0)), (root_ / "Audio" / "b.wav").string());
    EXPECT_EQ(pathOf(selector.getPath(1)), (root_ / "Audio" / "a.wav").string());
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_NE(UAlert::getShownTexts()[0].find("missing.wav"), std::string::npos);
}

TEST_F(FileSelectorTest, SaveGivesTheTypesExtensionAndAsksBeforeReplacing)
{
    bool firstClosed = true;
    on([&](UFileSelectorDialog& d) {
        d.setFileName("b.mid");
        firstClosed = d.accept(); // "b.wav" exists: the user says No
        d.accept();               // and then Yes
    });
    UAlert::queueAnswer(2);
    UAlert::queueAnswer(1);
    UFileSelector selector(UFileSelector::kSave, nullptr, types_.get(), 0, audio_.get());
    ASSERT_EQ(selector.run(), 1);
    EXPECT_FALSE(firstClosed);
    EXPECT_EQ(pathOf(selector.getPath(0)), (root_ / "Audio" / "b.wav").string());
    ASSERT_EQ(UAlert::getShownTexts().size(), 2u);
    EXPECT_EQ(UAlert::getShownTexts()[0], "Do you want to replace b.wav?");

    // A new name is taken without a question.
    on([](UFileSelectorDialog& d) {
        d.setFileName("new take");
        d.accept();
    });
    UFileSelector second(UFileSelector::kSave, nullptr, types_.get(), 0, audio_.get());
    ASSERT_EQ(second.run(), 1);
    EXPECT_EQ(pathOf(second.getPath(0)), (root_ / "Audio" / "new take.wav").string());
    EXPECT_EQ(UAlert::getShownTexts().size(), 2u);
}

TEST_F(FileSelectorTest, RefusesNamesWithASlashAndPathsLongerThanTheSystemAllows)
{
    struct Case {
        int32_t mode;
        std::string name;
    };
    const std::string longName(static_cast<size_t>(FNPath::kMaxPathLength), 'n');
    for (const Case& c : {Case{UFileSelector::kSave, "../escape"}, Case{UFileSelector::kOpen, "Takes/../a.wav"},
                          Case{UFileSelector::kSave, longName}}) {
        UAlert::clearShownTexts();
        UAlert::queueAnswer(1);
        bool accepted = true;
        on([&](UFileSelectorDialog& d) {
            d.setFileName(c.name.c_str());
            accepted = d.accept();
            d.close();
        });
        UFileSelector selector(c.mode, nullptr, types_.get(), 0, audio_.get());
        EXPECT_EQ(selector.run(), 0) << c.name.substr(0, 20);
        EXPECT_FALSE(accepted);
        EXPECT_EQ(UAlert::getShownTexts().size(), 1u) << c.name.substr(0, 20);
    }
    EXPECT_FALSE(fs::exists(root_ / "escape.wav"));
}

TEST_F(FileSelectorTest, CreatesAFolderAndChoosesIt)
{
    Strings refused;
    UAlert::queueAnswer(1);
    UAlert::queueAnswer(1);
    on([&](UFileSelectorDialog& d) {
        EXPECT_FALSE(d.createFolder("a/b"));
        EXPECT_FALSE(d.createFolder("Takes"));
        refused = UAlert::getShownTexts();
        EXPECT_TRUE(d.createFolder("Mixes"));
        d.accept();
    });
    UFileSelector selector(UFileSelector::kFolderOrNew, nullptr, audio_.get());
    ASSERT_EQ(selector.run(), 1);
    EXPECT_EQ(pathOf(selector.getPath(0)), (root_ / "Audio" / "Mixes").string());
    EXPECT_TRUE(fs::is_directory(root_ / "Audio" / "Mixes"));
    EXPECT_FALSE(fs::exists(root_ / "Audio" / "a"));
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_NE(refused[1].find("already exists"), std::string::npos);

    // The folder file system operations go through the same dialog.
    on([](UFileSelectorDialog& d) {
        d.selectEntry("Midi", false);
        d.accept();
    });
    auto start = folder(root_);
    FRef<FPath> chosen = FRef<FPath>::adopt(gNativeFileSystem->selectExistingFolder("Folder", start.get()));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(pathOf(static_cast<FNPath*>(chosen.get())), (root_ / "Midi").string());
    EXPECT_EQ(pathOf(start.get()), (root_ / "Midi").string()); // the caller's folder follows
}
