// The engine root's editing services: unique names, track numbering and collection, one "Record"
// step per take, editor marking, purging tracks with their history, and event walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/meditcontext.h"
#include "engine/meventwalk.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrack.h"
#include "engine/mtracklist.h"
#include "engine/testevents.h"
#include "engine/testroot.h"
#include "engine/testtracks_events.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "marker/pmarkerdevice.h"
#include "timeedit/rows/ptracklist.h"

namespace {

// Appends a track event to a track list, which takes the caller's reference.
void append(MDataNode* list, MEvent* track)
{
    FRef<MAccessor>::adopt(list->createAccessor(MAccessor::kWrite))->insert(track);
}

class RootEditingTest : public ::testing::Test {
protected:
    RootEditingTest() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
    }
    ~RootEditingTest() override { FDependencies::flushDeferred(); }

    // A track of the name appended to the list (the root's when none is given); borrowed.
    MTrackEvent* addTrack(const char* name, MDataNode* list = nullptr)
    {
        MTrackEvent* track = newTrackEvent(name);
        append(list ? list : root->getNode(), track);
        return track;
    }
    // A track event whose content node is a track list of its own, as a folder's; borrowed.
    MTrackEvent* addFolder(const char* name, bool withTrack = true)
    {
        auto* node = new MTrackList(name);
        auto* track = withTrack ? new MTrack : nullptr;
        auto* folder = new MTrackEvent(node, track);
        node->release();
        if (track)
            track->release();
        append(root->getNode(), folder);
        return folder;
    }
    // Inserts a new event into the node as one undoable step; the event is borrowed.
    MEvent* insertEvent(MDataNode* node, double start)
    {
        auto* event = new TestEvent(start);
        auto* command = new MInsertCommand(event, node);
        command->execute("Insert", root.get());
        command->release();
        return event;
    }
    GActionProcessor& history() { return *root->getActionProcessor(); }
    int32_t undoCount() { return history().getUndoStack().getCount(); }

    TestTransport transport;
    FRef<MRoot> root;
};

TEST_F(RootEditingTest, UniqueNamesCountTheEventsOfExactlyTheSameClass)
{
    struct Case {
        std::vector<const char*> sameClass;
        std::vector<const char*> otherClass;
        const char* expected;
    };
    const Case cases[] = {
        {{}, {}, "Audio 01"},
        {{"Audio 01", "Audio 02"}, {}, "Audio 03"},
        {{"Audio 01", "Audio 03"}, {}, "Audio 04"},         // 03 taken: the next number
        {{"Audio 03", "Audio 04", "Bass"}, {}, "Audio 05"}, // taken one after the other
        {{}, {"Audio 01"}, "Audio 01"},                     // another class does not count
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        FRef<MRoot> project = FRef<MRoot>::adopt(new MRoot(nullptr, "Song"));
        for (const char* name : c.sameClass)
            append(project->getNode(), newTrackEvent(name));
        for (const char* name : c.otherClass) {
            auto* node = new MListNode(name);
            append(project->getNode(), new LoggingTrackEvent(node, nullptr, &log));
            node->release();
        }
        FRef<MTrackEvent> added = FRef<MTrackEvent>::adopt(newTrackEvent("Audio"));
        project->makeUniqueName(added.get());
        EXPECT_STREQ(added->getName(), c.expected) << c.expected;
    }
}

TEST_F(RootEditingTest, UniqueNamesFitTheirBufferAndSpareTheMarkerTrack)
{
    // 70 two-byte letters: cut to fit 127 bytes with the number, never inside a letter.
    std::string base;
    for (int i = 0; i < 70; ++i)
        base += "\xc3\xa9";
    FRef<MTrackEvent> added = FRef<MTrackEvent>::adopt(newTrackEvent(base.c_str()));
    root->makeUniqueName(added.get());
    const std::string name = added->getName();
    EXPECT_LE(name.size(), 127u);
    EXPECT_EQ(name.substr(name.size() - 3), " 01");
    EXPECT_EQ(name.substr(0, name.size() - 3), base.substr(0, 124)) << "an even cut keeps whole letters";

    MTrackEvent* marker = root->getMarkerDevice()->getMarkerTrack();
    const std::string before = marker->getName();
    root->makeUniqueName(marker);
    EXPECT_EQ(before, marker->getName());
}

TEST_F(RootEditingTest, NumbersTheTracksInFoldersButNotTheSpecialTracks)
{
    MTrackEvent* first = addTrack("A");
    MTrackEvent* folder = addFolder("F");
    MTrackEvent* inner = addTrack("B", folder->getNode());
    MTrackEvent* plain = addFolder("No device", false);
    MTrackEvent* last = addTrack("C");

    EXPECT_EQ(root->renumberTracks(), 5);
    const std::vector<std::pair<MTrackEvent*, int32_t>> expected = {{first, 1}, {folder, 2}, {inner, 3}, {last, 4}};
    for (const auto& [track, number] : expected)
        EXPECT_EQ(track->getTrack()->getNumber(), number) << track->getName();
    for (MTrackEvent* special : {static_cast<MTrackEvent*>(root->getTempoTrack()),
                                 static_cast<MTrackEvent*>(root->getSignatureTrack()),
                                 root->getMarkerDevice()->getMarkerTrack()}) {
        MTrack* track = special->getTrack();
        EXPECT_TRUE(!track || track->getNumber() == 0) << special->getClassName();
    }

    // The collection adds the special tracks after the track list's.
    std::vector<MTrackEvent*> tracks;
    root->collectTracks(tracks, true);
    const std::vector<MTrackEvent*> all = {first, folder, inner, plain, last, root->getTempoTrack(),
                                           root->getSignatureTrack(), root->getMarkerDevice()->getMarkerTrack()};
    EXPECT_EQ(tracks, all);
    // Once the root announces its tracks: rows only for the track list's tracks, none for the special
    // tracks, nor below a track that is no folder.
    FDependencies::flushDeferred();
    EXPECT_EQ(PTrackList::of(root.get())->countEntries(), 4);
}

TEST_F(RootEditingTest, OverlappingRecordersMakeOneRecordStepAndAnEmptyTakeNone)
{
    MTrackEvent* audio = addTrack("Audio");
    MTrackEvent* keys = addTrack("Keys");

    MMacroCommand* first = root->beginRecordMacro();
    MMacroCommand* second = root->beginRecordMacro();
    ASSERT_EQ(first, second);
    first->addPerformed(new MInsertCommand(new TestEvent(1.0), audio->getNode()));
    root->endRecordMacro(first);
    EXPECT_EQ(undoCount(), 0) << "the other recorder still runs";
    second->addPerformed(new MInsertCommand(new TestEvent(2.0), keys->getNode()));
    root->endRecordMacro(second);

    ASSERT_EQ(undoCount(), 1);
    EXPECT_STREQ(history().getUndoAction()->getTitle().getText(), "Record");
    history().undo();
    EXPECT_EQ(audio->getNode()->countEvents(), 0);
    EXPECT_EQ(keys->getNode()->countEvents(), 0);
    history().redo();
    EXPECT_EQ(keys->getNode()->countEvents(), 1);

    // A take that recorded nothing leaves no step, and the next take has a macro of its own.
    MMacroCommand* empty = root->beginRecordMacro();
    EXPECT_TRUE(empty->isEmpty());
    root->endRecordMacro(empty);
    EXPECT_EQ(undoCount(), 1);
    MMacroCommand* next = root->beginRecordMacro();
    EXPECT_TRUE(next->isEmpty());
    root->endRecordMacro(next);
}

TEST_F(RootEditingTest, PurgingATrackTakesItsHistoryAlongAndKeepsTheRest)
{
    MTrackEvent* kept = addTrack("Kept");
    auto* insertTrack = new MInsertTrackCommand(newTrackEvent("Gone"), root->getNode(), -1);
    insertTrack->execute("Add Track", root.get());
    insertTrack->release();
    auto* gone = static_cast<MTrackEvent*>(root->getNode()->getEventAt(1));
    ASSERT_STREQ(gone->getName(), "Gone");

    // A part inside the purged track, with a note edited in it.
    auto* part = new MPartEvent;
    auto* partNode = new MPartNode("Riff");
    part->setNode(partNode);
    partNode->release();
    append(gone->getNode(), part);
    insertEvent(partNode, 0.5);
    insertEvent(gone->getNode(), 8.0);
    MEvent* keptEvent = insertEvent(kept->getNode(), 1.0);
    // One step that touched both tracks.
    auto* macro = new MMacroCommand;
    macro->addCommand(new MInsertCommand(new TestEvent(2.0), kept->getNode()));
    macro->addCommand(new MInsertCommand(new TestEvent(3.0), gone->getNode()));
    macro->execute("Both", root.get());
    macro->release();
    ASSERT_EQ(undoCount(), 5);

    ChangeCounter announced(root->getNode());
    root->purgeTracks({gone});
    FDependencies::flushDeferred();
    EXPECT_EQ(root->getNode()->countEvents(), 1);
    EXPECT_EQ(root->getNode()->getEventAt(0), kept);
    EXPECT_EQ(announced.count, 1) << "one announcement for the whole purge";
    EXPECT_TRUE(history().isEnabled());

    // What is left is the kept track's history: the macro with its own half, and the single insert.
    ASSERT_EQ(undoCount(), 2);
    ASSERT_EQ(kept->getNode()->countEvents(), 2);
    history().undo();
    EXPECT_EQ(kept->getNode()->countEvents(), 1);
    history().undo();
    EXPECT_EQ(kept->getNode()->countEvents(), 0);
    EXPECT_EQ(undoCount(), 0);
    history().redo();
    EXPECT_EQ(kept->getNode()->getEventAt(0), keptEvent);
}

TEST_F(RootEditingTest, EditorMarkingMarksTheEditedNodesOnly)
{
    MTrackEvent* track = addTrack("Keys");
    auto* part = new MPartEvent;
    auto* partNode = new MPartNode("Riff");
    part->setNode(partNode);
    partNode->release();
    append(track->getNode(), part);
    FRef<MEditContext> edited = FRef<MEditContext>::adopt(new MEditContext(root.get(), partNode));
    CmLinkedList contexts;
    contexts.add(edited.get());

    EXPECT_TRUE(root->setEditorMarking(true, contexts));
    EXPECT_TRUE(partNode->getState() & MDataNode::kOpenInEditor);
    EXPECT_FALSE(track->getNode()->getState() & MDataNode::kOpenInEditor);
    EXPECT_FALSE(root->setEditorMarking(true, contexts)) << "a second switch-on changes nothing";

    track->getNode()->setState(MDataNode::kOpenInEditor, true); // a stale mark
    EXPECT_TRUE(root->setEditorMarking(false, contexts));
    EXPECT_FALSE(root->isEditorMarking());
    EXPECT_FALSE(partNode->getState() & MDataNode::kOpenInEditor);
    EXPECT_FALSE(track->getNode()->getState() & MDataNode::kOpenInEditor);
}

// Counts the events it meets, with or without a context, and stops at the stop count.
class CountingVisitor : public MEventVisitor {
public:
    explicit CountingVisitor(int32_t stopAt = -1) : stopAt_(stopAt) {}
    int32_t visit(MEvent* event, MContext* context) override
    {
        ++count;
        withContext += context != nullptr;
        names.push_back(event->getClassName());
        return count == stopAt_ ? kStop : kDescend;
    }
    int32_t count = 0;
    int32_t withContext = 0;
    std::vector<std::string> names;

private:
    int32_t stopAt_;
};

TEST_F(RootEditingTest, VisitsEveryEventAndTheSpecialTracksWhenAsked)
{
    SmallSong song(root.get()); // a track, a part, two notes
    CountingVisitor plain;
    EXPECT_TRUE(root->visitEvents(plain, false, false));
    EXPECT_EQ(plain.count, 4);
    EXPECT_EQ(plain.withContext, 0);

    CountingVisitor all;
    EXPECT_TRUE(root->visitEvents(all, true, true));
    EXPECT_GT(all.count, 7) << "the tempo, signature and marker tracks and what they hold";
    EXPECT_EQ(all.withContext, all.count);
    EXPECT_EQ(all.names[4], "MTempoTrackEvent");

    CountingVisitor stopping(2);
    EXPECT_FALSE(root->visitEvents(stopping, false, true));
    EXPECT_EQ(stopping.count, 2);
}

} // namespace
