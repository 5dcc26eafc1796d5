// The editing application: the File commands on a small document class, the File menu and the
// Undo/Redo texts, saving that never leaves a half-written file (failing streams and kill -9), the
// recent documents, and the auto-save timing on an injected clock.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "apptesting.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/actiontesting.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/app/grecentdocuments.h"
#include "frame/gui/controls/ualert.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(TestDocument, 0)

namespace {

class EditingApplication : public FrameOnLayerTest {
protected:
    EditingApplication() : FrameOnLayerTest("Editing Application Test") {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        GRecentDocumentPaths::get().removeAll();
        UAlert::clearAnswers();
    }
    void TearDown() override
    {
        UPathChooser::setFileChooser({});
        GRecentDocumentPaths::get().removeAll();
        FrameOnLayerTest::TearDown();
    }
    // The next file dialog answers this path (empty: cancelled).
    void chooseNext(const std::string& path)
    {
        UPathChooser::setFileChooser([path](bool, const char*, const FFileType*, FNPath*) -> FNPath* {
            return path.empty() ? nullptr : new FNPath(path.c_str(), FNPath::kFile);
        });
    }
    int32_t command(GApplication& application, const char* category, const char* name, bool execute = true)
    {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction(category, name));
        FMessage message(execute ? FMessageId::kActionExecute : FMessageId::kActionQueryState);
        message.setObject("Action", action.get(), false);
        return application.handleMessage(message);
    }
    TemporaryFolder folder;
};

// Fails every write after the first `budget` bytes, like a full disk.
class FailingStream : public FStream {
public:
    FailingStream(const char* path, int64_t budget) : out_(path, std::ios::binary), budget_(budget) {}
    int32_t read(void*, int32_t) override { return 0; }
    int32_t write(const void* buffer, int32_t count) override
    {
        const int32_t allowed = int32_t(std::min<int64_t>(count, budget_));
        out_.write(static_cast<const char*>(buffer), allowed);
        budget_ -= allowed;
        return allowed;
    }
    int64_t seek(int64_t, FSeekMode) override { return -1; }
    int64_t getPosition() override { return 0; }
    void rewind() override {}

private:
    std::ofstream out_;
    int64_t budget_;
};

} // namespace

TEST_F(EditingApplication, FileCommandsNewSaveAsSaveOpenAndRevert)
{
    TestApplication application;
    EXPECT_EQ(command(application, "File", "Save", false), -1); // no document yet
    EXPECT_EQ(command(application, "File", "New"), 1);
    ASSERT_EQ(application.made, 1);
    FRef<GDocument> document = FRef<GDocument>::adopt(application.active);
    auto* text = static_cast<TestDocument*>(document.get());
    text->text = "first";
    text->setModified();
    EXPECT_EQ(command(application, "File", "Revert", false), -1); // no path yet

    const std::string path = folder.file("song.oxt");
    chooseNext(path);
    EXPECT_EQ(command(application, "File", "Save As"), 1);
    ASSERT_NE(document->getPath(), nullptr);
    EXPECT_STREQ(document->getPath()->nativePath().getText(), path.c_str());
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(command(application, "File", "Save", false), -1); // nothing changed

    text->text = "second";
    text->setModified();
    chooseNext(""); // Save must not ask
    EXPECT_EQ(command(application, "File", "Save"), 1);
    EXPECT_FALSE(document->isModified());

    // Save New Version writes the next free numbered name and keeps it.
    text->setModified();
    EXPECT_EQ(command(application, "File", "Save New Version"), 1);
    ASSERT_NE(document->getPath(), nullptr);
    const std::string version = document->getPath()->nativePath().getText();
    EXPECT_NE(version, path);
    EXPECT_TRUE(std::filesystem::exists(version));
    EXPECT_TRUE(std::filesystem::exists(path));
    document->setPath(FRef<FNPath>::adopt(new FNPath(path.c_str(), FNPath::kFile)).get());

    // The dialog's choice of an open document gives that document; a given path reads it again.
    chooseNext(path);
    EXPECT_EQ(application.openDocument(nullptr, false), document.get());
    FRef<GDocument> reread = FRef<GDocument>::retain(application.openDocument(&*document->getPath(), false));
    ASSERT_TRUE(reread);
    ASSERT_NE(reread.get(), document.get());
    EXPECT_EQ(static_cast<TestDocument*>(reread.get())->text, "second");
    reread->release(); // the extra reference the open gave

    // Revert: "Cancel" keeps the document; "Revert" reads the file again.
    application.active = document.get();
    text->text = "unsaved";
    UAlert::queueAnswer(2);
    EXPECT_EQ(command(application, "File", "Revert"), 1);
    EXPECT_EQ(application.active, document.get());
    UAlert::queueAnswer(1);
    EXPECT_EQ(command(application, "File", "Revert"), 1);
    ASSERT_NE(application.active, document.get());
    EXPECT_EQ(static_cast<TestDocument*>(application.active)->text, "second");
    application.active->release();

    // Close asks the window in front to close.
    EXPECT_EQ(command(application, "File", "Close", false), -1);
    struct ClosingWindow : UDocWindow {
        ClosingWindow() : UDocWindow(URect(10, 10, 200, 100), 0x1 | 0x4 | 0x8, "Doc") {}
        int asked = 0;
        bool onCloseRequest() override { return ++asked > 0; }
    };
    auto* window = new ClosingWindow;
    window->show();
    UDesktop::setFrontWindow(window);
    EXPECT_EQ(command(application, "File", "Close", false), 1);
    EXPECT_EQ(command(application, "File", "Close"), 1);
    EXPECT_EQ(window->asked, 1);
    UDesktop::setFrontWindow(nullptr);
    window->close();

    // Open of a file that holds no document gives nothing.
    std::ofstream(folder.file("junk.oxt")) << "not an archive";
    FNPath junk(folder.file("junk.oxt").c_str(), FNPath::kFile);
    EXPECT_EQ(application.openDocument(&junk, false), nullptr);
    EXPECT_TRUE(application.canOpenDocument(junk));
    EXPECT_FALSE(application.canOpenDocument(FNPath(folder.file("x.wav").c_str(), FNPath::kFile)));
}

// A document window's controller that answers the close question as told and counts the asking.
struct AskedController : USkinDelegate {
    int32_t asked = 0;
    bool agrees = true;
    UValue* getValue(const char*) override { return nullptr; }
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(0))
            return 0;
        ++asked;
        return agrees ? 1 : -1;
    }
};

TEST_F(EditingApplication, QuittingAsksEveryDocumentWindowOnceAndARefusalKeepsTheProgram)
{
    // File > Quit, the frame's close box and the end of the session all reach the quit step, which
    // asks the application; the application asks each document window (a changed project asks
    // to save), and a window that refuses keeps the program running.
    TestApplication application;
    AskedController saved, unsaved;
    unsaved.agrees = false;
    UDocWindow* first = open(URect(10, 10, 200, 200), "Saved");
    UDocWindow* second = open(URect(30, 30, 220, 220), "Changed");
    first->setController(&saved);
    second->setController(&unsaved);
    UDesktopSite site;
    EXPECT_FALSE(site.applicationCanQuit());
    EXPECT_EQ(unsaved.asked, 1);
    EXPECT_TRUE(first->isVisible() && second->isVisible()) << "asking closes nothing";

    unsaved.agrees = true; // "Save" or "Don't Save"
    EXPECT_TRUE(site.applicationCanQuit());
    EXPECT_EQ(saved.asked + unsaved.asked, 3);

    // File > Quit leaves the asking to the quit step: the windows are asked once, not twice.
    EXPECT_EQ(command(application, "File", "Quit"), 1);
    EXPECT_TRUE(UController::isQuitting());
    EXPECT_EQ(saved.asked + unsaved.asked, 3);
    first->setController(nullptr);
    second->setController(nullptr);
}

TEST_F(EditingApplication, FileMenuOrderKeysAndUndoRedoTexts)
{
    TestApplication application;
    GApplication::registerDefaultKeyCommands();
    FRef<UMenuBar> bar = FRef<UMenuBar>::adopt(application.createMenuBar());
    UMenu* file = application.getFileMenu();
    ASSERT_NE(file, nullptr);
    std::vector<std::string> items;
    for (int32_t i = 0; i < file->countItems(); ++i)
        items.push_back(file->getItem(i)->isSeparator() ? "-" : file->getItem(i)->getText().getText());
    const std::vector<std::string> expected{"New", "Open...", "Close", "-", "Save", "Save As...", "Revert", "-",
                                            "Preferences...", "Key Commands...", "-", "Quit"};
    EXPECT_EQ(items, expected);
    UMenuItem* redo = application.getStandardMenuItem(GApplication::kRedo);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->getKey().toText(), std::string("Ctrl+Shift+Z"));

    // An action on the current processor names the Undo item; undoing moves it to Redo.
    std::vector<std::string> log;
    actiontesting::LoggingTarget target("t", log);
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Move"));
    action->setTitle("Move Events");
    action->setTarget(&target);
    application.getActionProcessor()->perform(action.get());
    GApplication::updateMenuBar(bar.get(), application.getActionProcessor());
    UMenuItem* undo = application.getStandardMenuItem(GApplication::kUndo);
    EXPECT_STREQ(undo->getText().getText(), "Undo Move Events");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(command(application, "Edit", "Undo"), 1);
    GApplication::updateMenuBar(bar.get(), application.getActionProcessor());
    EXPECT_STREQ(undo->getText().getText(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_STREQ(redo->getText().getText(), "Redo Move Events");

    // A locked processor greys both; an item the program renamed is left alone.
    application.getActionProcessor()->setLocked(true);
    redo->setText("Again");
    GApplication::updateMenuBar(bar.get(), application.getActionProcessor());
    EXPECT_STREQ(redo->getText().getText(), "Again");
    application.getActionProcessor()->setLocked(false);
    application.getActionProcessor()->clear();
}

TEST_F(EditingApplication, AFailedSaveKeepsTheOldFileAndTheModifiedState)
{
    TestApplication application;
    const std::string path = folder.file("keep.oxt");
    FRef<TestDocument> document = FRef<TestDocument>::adopt(new TestDocument);
    document->text = "old contents";
    document->setPath(FRef<FNPath>::adopt(new FNPath(path.c_str(), FNPath::kFile)).get());
    ASSERT_TRUE(application.saveDocument(document.get(), nullptr));
    const std::string saved = readFile(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(application.saveDocument(document.get(), nullptr));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write); // kept

    for (int64_t budget : {int64_t(0), int64_t(5), int64_t(saved.size() + 500)}) {
        SCOPED_TRACE(budget);
        document->text = std::string(4000, 'n');
        document->setModified();
        application.streamMaker = [budget](const char* temporary) -> FStream* {
            return new FailingStream(temporary, budget);
        };
        EXPECT_FALSE(application.saveDocument(document.get(), nullptr));
        EXPECT_TRUE(document->isModified());
        EXPECT_EQ(readFile(path), saved);
        int files = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder.path()))
            ++files;
        EXPECT_EQ(files, 1); // no temporary file left behind
    }
}

TEST_F(EditingApplication, KillDuringASaveLoopNeverLeavesAHalfWrittenDocument)
{
    const std::string path = folder.file("loop.oxt");
    const std::string a(300000, 'a'), b(200000, 'b');
    {
        TestApplication application;
        FRef<TestDocument> document = FRef<TestDocument>::adopt(new TestDocument);
        document->text = a;
        document->setPath(FRef<FNPath>::adopt(new FNPath(path.c_str(), FNPath::kFile)).get());
        ASSERT_TRUE(application.saveDocument(document.get(), nullptr));
    }
    for (int round = 0; round < 6; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves in a tight loop until it is killed.
            TestApplication application;
            auto* document = new TestDocument;
            document->setPath(FRef<FNPath>::adopt(new FNPath(path.c_str(), FNPath::kFile)).get());
            for (int i = 0;; ++i) {
                document->text = i % 2 ? a : b;
                if (!application.saveDocument(document, nullptr))
                    ::_exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 37 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself";

        TestApplication reader;
        FNPath target(path.c_str(), FNPath::kFile);
        FRef<GDocument> read = FRef<GDocument>::adopt(reader.openDocument(&target, true));
        ASSERT_TRUE(read) << "round " << round << ": the document cannot be read";
        const std::string& text = static_cast<TestDocument*>(read.get())->text;
        EXPECT_TRUE(text == a || text == b) << "round " << round << ": " << text.size() << " bytes";
    }
    for (auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename() != "loop.oxt")
            std::filesystem::remove(entry.path()); // what a killed save left: never the document
}

TEST_F(EditingApplication, RecentDocumentsKeepNineAcrossARestart)
{
    TestApplication application;
    FRef<UMenuBar> bar = FRef<UMenuBar>::adopt(application.createMenuBar());
    UMenu* recent = application.createRecentMenu("Recent");
    application.rebuildRecentMenu(nullptr);
    EXPECT_FALSE(recent->isEnabled());
    for (int i = 0; i < 12; ++i) {
        const std::string path = folder.file("song" + std::to_string(i) + ".oxt");
        std::ofstream(path) << i;
        FNPath file(path.c_str(), FNPath::kFile);
        application.addRecentDocument(&file);
    }
    GRecentDocumentPaths& list = GRecentDocumentPaths::get();
    EXPECT_EQ(list.count(), 9);
    EXPECT_EQ(recent->countItems(), 9);
    EXPECT_TRUE(recent->isEnabled());
    const std::string first = "1 " + folder.file("song11.oxt");
    EXPECT_STREQ(recent->getItem(0)->getText().getText(), first.c_str());

    // Adding one that is in a full list drops the oldest first, then moves it to the front.
    FNPath again(folder.file("song5.oxt").c_str(), FNPath::kFile);
    EXPECT_TRUE(list.add(&again));
    EXPECT_EQ(list.count(), 8);
    EXPECT_FALSE(list.add(&again));

    // What the settings store keeps and restores; a file gone since is dropped.
    FMemoryStream stored;
    {
        FObjectArchive archive(&stored, true);
        ASSERT_TRUE(list.writeTo(archive));
    }
    std::filesystem::remove(folder.file("song11.oxt"));
    stored.rewind();
    GRecentDocumentPaths restored;
    {
        FObjectArchive archive(&stored, false);
        ASSERT_TRUE(restored.readFrom(archive));
    }
    EXPECT_EQ(restored.count(), 7);
    ASSERT_NE(restored.at(0), nullptr);
    EXPECT_STREQ(restored.at(0)->nativePath().getText(), folder.file("song5.oxt").c_str());

    // Choosing an item opens its document through the owner.
    TestDocument saved;
    saved.text = "recent";
    FNPath savedPath(folder.file("song5.oxt").c_str(), FNPath::kFile);
    ASSERT_TRUE(application.saveDocument(&saved, &savedPath));
    FMessage chosen(FMessageId::kMenuItem);
    chosen.setInt("Tag", 0);
    EXPECT_EQ(list.handleMessage(chosen), 1);
    ASSERT_NE(application.active, nullptr);
    EXPECT_EQ(static_cast<TestDocument*>(application.active)->text, "recent");
    application.active->release();

    // A recent menu that dies leaves the application's list.
    ASSERT_EQ(application.getRecentMenus().size(), 1u);
    application.getFileMenu()->removeAllItems();
    EXPECT_TRUE(application.getRecentMenus().empty());
}

TEST_F(EditingApplication, ContextMenusMakeCommandItemsWithTheirKeys)
{
    TestApplication application;
    GApplication::registerDefaultKeyCommands();
    controller.setApplication(&application); // as the run does
    UContextMenu menu("Context");
    UMenuItem* item = menu.addCommand("Edit", "Copy");
    controller.setApplication(nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getKey().toText(), std::string("Ctrl+C"));
    EXPECT_NE(item->getReceiver(), nullptr);
}

TEST_F(EditingApplication, AutoSaveFiresAtItsIntervalOnTheInjectedClock)
{
    int64_t now = 1000;
    controller.setClock([&now] { return now; });
    class SavingApplication : public TestApplication {
    public:
        int saves = 0;
        int32_t handleMessage(FMessage& message) override
        {
            if (message.isId(FMessageId::kIdle) && takeAutoSaveTurn())
                ++saves;
            return TestApplication::handleMessage(message);
        }
    } application;
    application.setAutoSaveInterval(60000);
    application.setAutoSave(true);
    application.setAutoSave(true); // a second switch neither registers twice nor restarts the interval
    for (int step = 0; step < 1500; ++step) { // 150 s in idle steps of 100 ms
        now += 100;
        controller.idle();
    }
    EXPECT_EQ(application.saves, 2); // after more than 60 s, twice
    application.setAutoSave(false);
    now += 120000;
    controller.idle();
    EXPECT_EQ(application.saves, 2);
}

TEST_F(EditingApplication, StartupActionMessagesMakeOrOpenDocuments)
{
    TestApplication application;
    TestDocument saved;
    saved.text = "start";
    FNPath path(folder.file("start.oxt").c_str(), FNPath::kFile);
    ASSERT_TRUE(application.saveDocument(&saved, &path));

    FMessage make("StartupAction");
    make.setInt("Type", 0);
    EXPECT_EQ(application.handleMessage(make), 1);
    EXPECT_EQ(application.made, 1);
    application.active->release();

    FMessage open("StartupAction");
    open.setInt("Type", 1);
    open.setObject("Path", new FNPath(path), true);
    EXPECT_EQ(application.handleMessage(open), 1);
    ASSERT_NE(application.active, nullptr);
    EXPECT_EQ(static_cast<TestDocument*>(application.active)->text, "start");
    application.active->release();
    FMessenger::cancelMessages(&application); // the "dialog has closed" notice it posted
}

TEST(RecentDocuments, AStoredListThatOwnsNothingReadsBackOwningItsPathsOnly)
{
    // A damaged record: mode 0 (owning nothing), a path of an existing file and something else.
    TemporaryFolder folder;
    std::ofstream(folder.file("song.oxt")) << "song";
    FNPath song(folder.file("song.oxt").c_str(), FNPath::kFile);
    CmString other("no path");
    CmLinkedList stored;
    stored.add(&song);
    stored.add(&other);
    FMemoryStream bytes;
    {
        FObjectArchive archive(&bytes, true);
        ASSERT_TRUE(stored.writeTo(archive));
    }
    stored.removeAll();
    bytes.rewind();
    GRecentDocumentPaths restored;
    {
        FObjectArchive archive(&bytes, false);
        ASSERT_TRUE(restored.readFrom(archive));
    }
    ASSERT_EQ(restored.count(), 1);
    FNPath* path = restored.at(0);
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path->nativePath().getText(), folder.file("song.oxt").c_str());
    // Removing it gives back the list's reference.
    path->retain();
    restored.removeAll();
    EXPECT_EQ(path->getRetainCount(), 1);
    path->release();
}
