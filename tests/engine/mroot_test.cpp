// The engine root: a new project, activation as the active project, the idle tick while
// recording, one delivery per edit for do, undo and redo, the content end and the file name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommand.h"
#include "engine/mpartevent.h"
#include "engine/mrootupdater.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtracklist.h"
#include "engine/testevents.h"
#include "engine/testroot.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/gdocument.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/uctrler.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnpath.h"
#include "marker/pmarkerdevice.h"
#include "media/ppool.h"
#include "timeedit/rows/ptracklist.h"

namespace {

// Moves one event of a node to a new start through a write accessor; undo moves it back.
class MoveEvent : public MCommand {
    OX_CLASS(MoveEvent, MCommand)
public:
    MoveEvent(MDataNode* node = nullptr, MEvent* event = nullptr, double start = 0.0)
        : node_(node), event_(event), start_(start)
    {
    }
    void collectObjects(CmContainer*, CmContainer*) override {}
    void doIt() override { swap(); }
    void undo() override { swap(); }

private:
    void swap()
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node_->createAccessor(MAccessor::kWrite));
        accessor->remove(event_);
        const double old = event_->getStart();
        event_->setStart(start_);
        start_ = old;
        accessor->insert(event_);
    }
    MDataNode* node_;
    MEvent* event_;
    double start_;
};
OX_UNREGISTERED_CLASS(MoveEvent)

class MRootTest : public ::testing::Test {
protected:
    MRootTest() : root(fAdopt(new MRoot(nullptr, "Song"))) { root->setLength(600.0); }
    ~MRootTest() override { list.project->removeRoot(root.get()); }

    UController controller;
    TestTransport transport;
    ProjectList list;
    FRef<MRoot> root;
};

TEST_F(MRootTest, ANewProjectHasItsTimeTracksMarkersAndAnEmptyTrackList)
{
    EXPECT_FLOAT_EQ(root->getTempoTrack()->getTempo(0.0), 120.0f);
    TBarPosition bar{};
    ASSERT_TRUE(root->getSignatureTrack()->getBarPosition(1920 * 2 + 480, bar));
    EXPECT_EQ(root->getSignatureTrack()->getMusicalPosition(1, 0, 0), 1920); // a bar of 4/4
    EXPECT_DOUBLE_EQ(root->getTempoInterface()->musicalToSeconds(480.0), 0.5);
    EXPECT_EQ(root->getTempoInterface(), &root->getTempoTrack()->getInterface());
    ASSERT_NE(root->getMarkerDevice(), nullptr);
    EXPECT_EQ(root->getMarkerDevice()->getMarkerTrack()->getRoot(), root.get());
    ASSERT_TRUE(root->getNode()->isKindOf("MTrackList"));
    EXPECT_EQ(root->getNode()->countEvents(), 0);
    EXPECT_EQ(PTrackList::of(root.get())->countEntries(), 0);
    EXPECT_EQ(root->getPool()->getRoot(), root.get());
    EXPECT_NE(root->getActionProcessor(), nullptr);
    EXPECT_FLOAT_EQ(root->getSampleRate(), 44100.0f);
    EXPECT_STREQ(root->getName(), "Untitled");
    EXPECT_TRUE(root->getFlags() & MEvent::kOthersLocked) << "fresh until its first activation";
    EXPECT_FALSE(root->isModified());

    // Created by either name.
    FRef<CmObject> byAlias = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("Root of Engine"));
    ASSERT_TRUE(byAlias);
    EXPECT_TRUE(byAlias->isClass("MRoot"));
    EXPECT_STREQ(MRoot::classObject().getPersistentName(), "Root of Engine");
}

TEST_F(MRootTest, ActivationHandsTheTimeTracksAndMarkersToTheTransportOnce)
{
    list.project->addRoot(root.get());
    root->setModified();
    ASSERT_TRUE(list.project->setActiveRoot(root.get()));
    EXPECT_EQ(transport.tempo, root->getTempoInterface());
    EXPECT_EQ(transport.signature, root->getSignatureInterface());
    EXPECT_EQ(transport.marker, root->getMarkerDevice());
    EXPECT_TRUE(PMarkerDevice::of(root.get())->isActive());
    EXPECT_DOUBLE_EQ(transport.maximum, 600.0);
    EXPECT_EQ(transport.locates, 1);
    EXPECT_EQ(root->getNode()->getActivationCount(), 1);
    EXPECT_EQ(root->getMarkerDevice()->getMarkerTrack()->getNode()->getActivationCount(), 1);
    EXPECT_FALSE(root->getFlags() & MEvent::kOthersLocked);
    EXPECT_TRUE(root->isModified()) << "activation keeps the modified flag";
    EXPECT_TRUE(root->isActiveRoot());

    // Deactivated and activated again: the tree is not activated a second time.
    list.project->removeRoot(root.get());
    EXPECT_EQ(transport.tempo, nullptr);
    EXPECT_EQ(transport.marker, nullptr);
    EXPECT_TRUE(root->isClosing());
    EXPECT_TRUE(root->isModified());
}

TEST_F(MRootTest, IdleTicksLengthenARecordingProject)
{
    struct Case {
        bool recording;
        double length;
        double expected;
    };
    const Case cases[] = {{true, 125.0, 430.0}, {true, 130.0, 130.0}, {false, 125.0, 125.0}};
    list.project->addRoot(root.get());
    list.project->setActiveRoot(root.get());
    for (const Case& c : cases) {
        transport.recording = c.recording;
        transport.position = 100.0;
        root->setLength(c.length);
        controller.idle();
        EXPECT_DOUBLE_EQ(root->getLength(), c.expected) << c.length;
    }
    EXPECT_DOUBLE_EQ(transport.maximum, 125.0) << "the active root's length is the transport's maximum";
    list.project->removeRoot(root.get());
    transport.recording = true;
    root->setLength(1.0);
    controller.idle();
    EXPECT_DOUBLE_EQ(root->getLength(), 1.0) << "an inactive root hears no idle ticks";
}

TEST_F(MRootTest, DoUndoAndRedoEachDeliverOnce)
{
    SmallSong song(root.get());
    list.project->addRoot(root.get());
    list.project->setActiveRoot(root.get());
    controller.idle();
    MDataNode* partNode = song.part->getNode();
    MEvent* note = partNode->getEventAt(1);
    ChangeCounter part(partNode);
    ChangeCounter track(song.track->getNode());
    ChangeCounter top(root->getNode());

    auto* command = new MoveEvent(partNode, note, 3.0);
    command->execute("Move", root.get());
    command->release();
    EXPECT_EQ(part.count, 0) << "nothing before the idle step";
    EXPECT_EQ(root->getUpdater()->countPending(), 1);
    controller.idle();
    controller.idle();
    EXPECT_EQ(part.count, 1);
    EXPECT_EQ(track.count, 1);
    EXPECT_EQ(top.count, 1);
    EXPECT_FALSE(partNode->isModified()) << "the change state is reset after the delivery";

    root->getActionProcessor()->undo();
    controller.idle();
    EXPECT_DOUBLE_EQ(note->getStart(), 1.5);
    EXPECT_EQ(part.count, 2);
    root->getActionProcessor()->redo();
    controller.idle();
    EXPECT_DOUBLE_EQ(note->getStart(), 3.0);
    EXPECT_EQ(part.count, 3);
    EXPECT_EQ(top.count, 3);
    EXPECT_TRUE(root->isModified());

    // Undoing back to the saved state leaves the project unmodified.
    FAttributes saved;
    root->store(saved);
    EXPECT_FALSE(root->isModified());
    root->getActionProcessor()->undo();
    EXPECT_TRUE(root->isModified());
    root->getActionProcessor()->redo();
    EXPECT_FALSE(root->isModified());
}

TEST_F(MRootTest, AnActionWithoutCommandAnswersZero)
{
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Command"));
    FMessage message(kActionDo);
    message.setObject("Action", action.get(), false);
    EXPECT_EQ(root->handleMessage(message), 0);
    // The root still hears its updater.
    root->setFlag(MEvent::kOthersLocked, false);
    ChangeCounter counter(root->getNode());
    root->getNode()->setName("Renamed");
    FDependencies::flushDeferred();
    EXPECT_EQ(counter.count, 1);
}

TEST_F(MRootTest, AfterACommandTheRootCoversTheGreatestEndOfItsContent)
{
    struct Case {
        double length;
        double expected;
    };
    // A long part that starts first and ends last, then a short one starting later.
    for (const Case& c : {Case{150.0, 210.0}, Case{300.0, 300.0}}) {
        FRef<MRoot> song = FRef<MRoot>::adopt(new MRoot(nullptr, "Long"));
        SmallSong small(song.get());
        small.part->setStart(0.0);
        small.part->setLength(200.0);
        auto* late = new MPartEvent;
        late->setStart(10.0);
        late->setLength(10.0);
        FRef<MAccessor>::adopt(small.track->getNode()->createAccessor(MAccessor::kWrite))->insert(late);
        song->setLength(c.length);
        song->extendToContent();
        EXPECT_DOUBLE_EQ(song->getLength(), c.expected);
    }
}

TEST_F(MRootTest, ATempoChangeTellsTheTransportAndMarksTheRoot)
{
    list.project->addRoot(root.get());
    list.project->setActiveRoot(root.get());
    controller.idle();
    transport.tempoChanges = 0;
    root->getTempoTrack()->setRehearsalTempo(90.0f);
    controller.idle();
    EXPECT_EQ(transport.tempoChanges, 1);
    EXPECT_TRUE(root->isModified());
}

// Names a saved project's file: a bare file name only, the project's extension kept, never over
// an existing file.
TEST(MRootName, RenamesTheProjectFileInItsFolderOnly)
{
    char pattern[] = "/tmp/oxbeam-root-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder(pattern);
    std::ofstream(folder / "a.xyz") << "song";
    std::ofstream(folder / "taken.xyz") << "other";

    FRef<GDocument> document = FRef<GDocument>::adopt(new GDocument);
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(document.get(), "Song"));
    EXPECT_STREQ(root->getName(), "Untitled");
    EXPECT_EQ(root->setName("Unsaved"), 1);
    EXPECT_STREQ(root->getName(), "Unsaved") << "without a file only the document is named";

    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath((folder / "a.xyz").c_str(), FPath::kFile));
    document->setPath(path.get());
    struct Case {
        const char* name;
        int32_t answer;
        const char* file;
    };
    const Case cases[] = {
        {"b.abc", 1, "b.xyz"}, {"c.xyz", 1, "c.xyz"}, {"taken.abc", 0, "c.xyz"}, {"../escape.xyz", 0, "c.xyz"},
        {"sub/d.xyz", 0, "c.xyz"}, {"..", 0, "c.xyz"}, {".", 0, "c.xyz"}, {"", 0, "c.xyz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->setName(c.name), c.answer) << c.name;
        EXPECT_STREQ(root->getName(), c.file) << c.name;
        EXPECT_TRUE(std::filesystem::exists(folder / c.file)) << c.name;
    }
    std::ifstream taken(folder / "taken.xyz");
    std::string text;
    taken >> text;
    EXPECT_EQ(text, "other") << "an existing file is never replaced";
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.xyz"));
    std::filesystem::remove_all(folder);
}

} // namespace
