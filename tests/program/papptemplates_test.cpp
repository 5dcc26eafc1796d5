// New projects and their templates, the default key commands, the backup pass, the readers of other
// files and the automation folders, as the user meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devices/pdevice.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/storage/fspecialfolders.h"
#include "midi/mmidifilter.h"
#include "program/papp.h"
#include "project/parrange.h"
#include "project/pprojectfile.h"
#include "project/ptemplate.h"
#include "transport/tgtransport.h"
#include "zrtmixer/zrtchannel.h"

namespace fs = std::filesystem;

namespace {

class NewProjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_ = fs::path(getSpecialFolder(FNPath::kProgramFolder).getText()) / "templates";
        user_ = fs::path(getSpecialFolder(FNPath::kUserFolder).getText()) / "templates";
        fs::create_directories(program_);
        fs::create_directories(user_);
        UAlert::clearAnswers();
        UAlert::clearShownTexts();
    }
    void TearDown() override
    {
        fs::remove_all(program_);
        fs::remove_all(user_);
        UPathChooser::setFolderChooser({});
        UAlert::clearAnswers();
    }
    void saveTemplate(const fs::path& folder, const char* name)
    {
        FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        ASSERT_EQ(projectfile::saveTemplate(*document, folder.string(), name), 1);
    }

    FRef<PApplication> application_ = FRef<PApplication>::adopt(new PApplication);
    fs::path program_, user_;
};

TEST_F(NewProjects, TemplatesOfTheProgramComeFirstAndOnlyProjectFilesAreListed)
{
    {
        PTemplateList none(URect(0, 0, 200, 200));
        EXPECT_EQ(none.getList()->countStrings(), 1) << "only \"Empty\"";
        EXPECT_EQ(none.getList()->getSelection(), 0);
        EXPECT_EQ(none.getSelectedTemplate(), nullptr);
    }
    saveTemplate(program_, "Band");
    std::ofstream(program_ / "notes.txt") << "not a project";
    saveTemplate(user_, "Band");
    PTemplateList list(URect(0, 0, 200, 200));
    ASSERT_EQ(list.getList()->countStrings(), 3);
    EXPECT_STREQ(list.getList()->getString(1), "Band");
    EXPECT_STREQ(list.getList()->getString(2), "Band");
    list.getList()->selectRow(2);
    FRef<FNPath> chosen = FRef<FNPath>::adopt(list.getSelectedTemplate());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(fs::path(chosen->nativePath().getText()), user_ / "Band.opr") << "each row has its own path";

    POpenTemplatePanel panel;
    EXPECT_TRUE(panel.cancelled) << "until OK";
    EXPECT_EQ(panel.getTemplateList()->countTemplates(), 2);
}

TEST_F(NewProjects, DefaultKeyCommandsAreBound)
{
    EXPECT_EQ(PApplication::countDefaultKeyCommands(), 167);
    PApplication::registerDefaultKeyCommands();
    GCommandManager& manager = GCommandManager::get();
    struct Case {
        const char* key;
        const char* category;
        const char* name;
    };
    for (const Case& c : {Case{"Ctrl+D", "Edit", "Duplicate"}, Case{"Shift+Back", "Edit", "Delete Time"},
                          Case{"Alt+Down Arrow", "Zoom", "Zoom In Tracks"}, Case{"Ctrl+Up Arrow", "Zoom", "Zoom Out Tracks"},
                          Case{"F2", "Transport", "Panel"}, Case{"5", "Tool", "Delete Tool"}}) {
        std::vector<GKeyCommand*> found;
        ASSERT_TRUE(manager.findKeyCommandsByKey(UKeyCode::fromText(c.key).lowered(), found)) << c.key;
        EXPECT_STREQ(found[0]->getCategory().getText(), c.category) << c.key;
        EXPECT_STREQ(found[0]->getName().getText(), c.name) << c.key;
    }
    std::vector<GKeyCommand*> twice;
    EXPECT_TRUE(manager.findKeyCommands("Zoom", "Zoom Out Tracks", twice));
    EXPECT_EQ(twice.size(), 2u) << "a repeated entry adds a second key";
    EXPECT_NE(manager.findCommand("File", "Cleanup"), nullptr) << "key-less entries make the command";
}

TEST_F(NewProjects, BackupPassRotatesAndLeavesTheProjectUnsaved)
{
    const fs::path folder = fs::path(program_).parent_path() / "songs";
    fs::create_directories(folder);
    FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath((folder / "Song.opr").c_str(), FPath::kFile));
    ASSERT_TRUE(application_->saveDocument(document.get(), path.get()));
    document->setPath(path.get());
    document->retain(); // listed like an open project
    document->author = "first";
    document->setModified();
    EXPECT_EQ(application_->backupModifiedProjects(), 1);
    document->author = "second";
    EXPECT_EQ(application_->backupModifiedProjects(), 1);
    EXPECT_TRUE(fs::exists(folder / "Song.bak"));
    EXPECT_TRUE(fs::exists(folder / "#Song.bak"));
    EXPECT_TRUE(document->needsSaving()) << "a backup never counts as saving";
    EXPECT_FALSE(PArrangement::isBackupInProgress());
    document->release();
    fs::remove_all(folder);
}

TEST_F(NewProjects, AutoSaveWaitsForItsIntervalOnTheInjectedClockAndNeverWhileRecording)
{
    UController controller;
    int64_t now = 1000;
    controller.setClock([&now] { return now; });
    const fs::path folder = fs::path(program_).parent_path() / "autosave";
    fs::create_directories(folder);
    FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath((folder / "Song.opr").c_str(), FPath::kFile));
    ASSERT_TRUE(application_->saveDocument(document.get(), path.get()));
    document->setPath(path.get());
    document->retain(); // listed like an open project
    document->setModified();
    application_->setAutoSaveInterval(60000);
    application_->setAutoSave(true);

    now += 30000;
    EXPECT_EQ(application_->autoSaveStep(), 0) << "the interval has not passed";
    now += 40000;
    TGTransport* transport = TGTransport::get();
    ASSERT_NE(transport, nullptr);
    (void)transport->punchIn(0.0);
    EXPECT_EQ(application_->autoSaveStep(), 0) << "never while recording";
    EXPECT_FALSE(fs::exists(folder / "Song.bak"));
    (void)transport->punchOut(0.0);
    EXPECT_EQ(application_->autoSaveStep(), 1) << "the first step after recording makes up for it";
    EXPECT_TRUE(fs::exists(folder / "Song.bak"));
    now += 60001;
    EXPECT_EQ(application_->autoSaveStep(), 1);
    EXPECT_TRUE(fs::exists(folder / "#Song.bak"));
    application_->setAutoSave(false);
    document->release();
    fs::remove_all(folder);
}

TEST_F(NewProjects, ImportAsNewProjectAnswersWhetherTheFileWasRead)
{
    const fs::path midi = program_ / "Song.mid";
    std::ofstream(midi) << "MThd";
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(midi.c_str(), FPath::kFile));
    FRef<FNPath> missing = FRef<FNPath>::adopt(new FNPath((program_ / "None.mid").c_str(), FPath::kFile));
    EXPECT_TRUE(application_->canOpenDocument(*path));
    MMidiFilter reader;
    EXPECT_FALSE(application_->importAsNewProject(*missing, reader, true)) << "the file cannot be opened";

    UPathChooser::setFolderChooser([](const char*, FNPath*) { return nullptr; });
    EXPECT_TRUE(application_->importAsNewProject(*path, reader, true)) << "no folder chosen: nothing to report";

    const fs::path target = program_ / "Imported";
    UPathChooser::setFolderChooser([&](const char*, FNPath*) { return new FNPath(target.c_str(), FPath::kFolder); });
    EXPECT_FALSE(application_->importAsNewProject(*path, reader, true)) << "the reader failed";
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_EQ(UAlert::getShownTexts()[0], "Reading MIDI files is not supported yet.");
}

class AutomationFolders : public ::testing::Test {
protected:
    struct Node : PDeviceNode {
        Node(const char* name, int32_t kind) : PDeviceNode(name), kind(kind) {}
        int32_t kind;
    };
    int32_t request(PDeviceNode& node)
    {
        FMessage message("CreateAutomation");
        (void)message.setObject("DeviceNode", &node, false);
        return document_->handleMessage(message);
    }
    MDataNode* tracks() { return document_->getRoot()->getNode(); }

    FRef<PArrangement> document_ = FRef<PArrangement>::adopt(new PArrangement(nullptr));
};

TEST_F(AutomationFolders, InstrumentTracksShareTheirFolderAndUndoTogether)
{
    FRef<ZRTChannel> instrument = fAdopt(new ZRTChannel("Synth", ZRTChannel::kInstrument));
    const int32_t before = tracks()->countEvents();
    ASSERT_EQ(request(*instrument), 1);
    ASSERT_EQ(tracks()->countEvents(), before + 1) << "the folder, with the track inside";
    auto* folder = fCast<MFolderTrack>(tracks()->getEventAt(before));
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(folder->getName(), "ZRT Instrument Automation");
    EXPECT_TRUE(PArrangement::isAutomationFolder(folder));
    EXPECT_EQ(folder->getNode()->countEvents(), 1);
    EXPECT_STREQ(folder->getNode()->getEventAt(0)->getName(), "Synth");
    EXPECT_EQ(document_->findAutomationFolder(6), folder) << "instrument plug-ins share it";
    EXPECT_EQ(document_->findAutomationFolder(4), nullptr) << "the mixer has a folder of its own";

    ASSERT_EQ(request(*instrument), 1);
    EXPECT_EQ(tracks()->countEvents(), before + 1) << "no second folder";
    EXPECT_EQ(folder->getNode()->countEvents(), 2);

    document_->getRoot()->getActionProcessor()->undo();
    document_->getRoot()->getActionProcessor()->undo();
    EXPECT_EQ(tracks()->countEvents(), before) << "one undo takes the first track and its folder";

    PDeviceNode plain("Audio 1");
    ASSERT_EQ(request(plain), 1);
    EXPECT_EQ(tracks()->countEvents(), before + 1) << "a plain channel's track goes at the end, no folder";
    EXPECT_FALSE(PArrangement::isAutomationFolder(tracks()->getEventAt(before)));
    FMessage empty("CreateAutomation");
    EXPECT_EQ(document_->handleMessage(empty), -1);
}

TEST_F(AutomationFolders, OlderMarkingIsFoundAndConverted)
{
    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    MFolderTrack* folder = document_->createAutomationFolder(2, *macro);
    ASSERT_NE(folder, nullptr);
    macro->executeIfNotEmpty("Add Track", document_->getRoot());
    FIntIDAttributeTable& attributes = folder->getAttributes();
    attributes.items->removeAt(attributes.indexOf(PArrangement::kAutomationFolderId));
    (void)attributes.setInt64(mFourCC("EfAF"), 1);
    EXPECT_FALSE(PArrangement::isAutomationFolder(folder));
    EXPECT_EQ(document_->findAutomationFolder(2), folder);
    EXPECT_EQ(attributes.find(mFourCC("EfAF")), nullptr);
    EXPECT_EQ(attributes.find(PArrangement::kAutomationFolderId)->getInt64(), int64_t(mFourCC("EfAF")));
    (void)attributes.setInt64(PArrangement::kAutomationFolderId, 0);
    EXPECT_FALSE(PArrangement::isAutomationFolder(folder)) << "0 is no folder kind";
    EXPECT_EQ(document_->createAutomationFolder(1, *macro), nullptr);
}

} // namespace
