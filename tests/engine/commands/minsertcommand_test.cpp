// Structural commands: who releases an event outside the model, clones, refused removals, track
// positions and numbers, splits and the registry of replacements.
#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "editmodel.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/mcontext.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

TEST(MInsertCommand, ReleasesTheEventOnlyWhileItLiesOutsideTheModel)
{
    struct Case {
        const char* name;
        bool remove;  // a remove command of a lane event, else an insert of a new event
        int steps;    // 0 never done, 1 done, 2 done and undone
        bool clone;   // a clone is made before the steps and released at the end
        bool released;
    };
    const Case kCases[] = {
        {"insert never done", false, 0, false, true}, {"insert done", false, 1, false, false},
        {"insert undone", false, 2, false, true},     {"remove never done", true, 0, false, false},
        {"remove done", true, 1, false, true},        {"remove undone", true, 2, false, false},
        {"insert cloned", false, 0, true, true},      {"remove cloned after do", true, 1, true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EditModel model;
        EditEvent* event = c.remove ? model.events[1] : model.make(3.0);
        event->retain(); // the test's own look at it
        MCommand* command = c.remove ? static_cast<MCommand*>(new MRemoveCommand(event, model.laneA))
                                     : new MInsertCommand(event, model.laneA);
        if (c.steps >= 1)
            command->performDirect();
        MCommand* copy = c.clone ? static_cast<MCommand*>(command->clone()) : nullptr;
        if (c.steps >= 2)
            command->undoIfDone();
        EXPECT_EQ(event->getRetainCount(), 2 + (copy ? 1 : 0)); // the test's and the owner's
        command->release();
        if (copy)
            copy->release();
        EXPECT_EQ(event->getRetainCount(), c.released ? 1 : 2);
        event->release();
    }
}

TEST(MRemoveCommand, ARefusedRemovalOwnsNothingAndKeepsNoEntry)
{
    EditModel model;
    EditEvent* elsewhere = model.make(1.0);
    model.laneB->insertEvent(elsewhere);
    auto* command = new MRemoveCommand(elsewhere, model.laneA);
    command->execute("Remove", model.root);
    EXPECT_FALSE(command->getFlags() & (MCommand::kOwnsObjects | MCommand::kUndoable));
    command->release();
    EXPECT_EQ(model.undoCount(), 0);
    EXPECT_EQ(model.laneB->countEvents(), 1);
}

// A dependent, so that the node's changes wait in the queue instead of being dropped at once.
class Watcher : public CmObject {
public:
    void update(CmObject*, int32_t) override {}
};

TEST(MReplaceCommand, KeepsTheChangeMarkOfTheNodeAsItWas)
{
    for (bool keep : {false, true}) {
        EditModel model;
        Watcher watcher;
        model.laneA->addDependent(&watcher);
        model.laneA->clearFlags(MDataNode::kContentChanged);
        auto* command = new MReplaceCommand(model.laneA, model.events[2], model.make(4.0, 2.0));
        command->setKeepNodeFlag(keep);
        command->performDirect();
        EXPECT_EQ(bool(model.laneA->getFlags() & MDataNode::kContentChanged), keep);
        command->release();
        model.laneA->removeDependent(&watcher);
    }
}

TEST(MSplitCommand, CutsAtEachTimeOnceAndFollowsThePieces)
{
    EditModel model;
    EditEvent* whole = model.events[3]; // 6 to 7
    whole->setLength(4.0);              // 6 to 10
    whole->setSelected(true);
    MContext context(model.root, model.laneA);
    auto* split = new MSplitCommand(whole, &context, {8.0});
    split->addSplitTime(7.0);
    split->addSplitTime(8.0);
    EXPECT_EQ(split->getSplitTimes(), (std::vector<double>{7.0, 8.0}));
    split->execute("Split", model.root);
    ASSERT_EQ(split->getInserted().size(), 3u);
    const double expected[][3] = {{6.0, 1.0, 0.0}, {7.0, 1.0, 1.0}, {8.0, 2.0, 2.0}};
    for (size_t i = 0; i < 3; ++i) {
        MEvent* piece = split->getInserted()[i];
        EXPECT_EQ(piece->getStart(), expected[i][0]);
        EXPECT_EQ(piece->getLength(), expected[i][1]);
        EXPECT_EQ(piece->getOffset(), expected[i][2]);
        EXPECT_TRUE(piece->isSelected());
    }
    EXPECT_EQ(model.laneA->countEvents(), 6);

    CmLinkedList found;
    EXPECT_TRUE(MReplaceCommand::findReplacements(whole, found));
    EXPECT_EQ(found.getCount(), 3);
    model.undo();
    found.removeAll();
    EXPECT_TRUE(MReplaceCommand::findReplacements(split->getInserted()[1], found));
    ASSERT_EQ(found.getCount(), 1);
    EXPECT_EQ(found.at(0), whole);
    model.redo();
    EXPECT_EQ(model.laneA->countEvents(), 6); // the same pieces again
    MReplaceCommand::clearRecentReplacements();
    found.removeAll();
    EXPECT_FALSE(MReplaceCommand::findReplacements(whole, found));
    split->release();
}

TEST(MSplitCommand, AFailedCutLeavesTheEventAndNoEntry)
{
    EditModel model;
    const std::string before = model.picture();
    MContext context(model.root, model.laneA);
    auto* split = new MSplitCommand(model.events[1], &context, {2.5, 3.5}); // the event ends at 3
    split->execute("Split", model.root);
    EXPECT_FALSE(split->getFlags() & (MCommand::kOwnsObjects | MCommand::kUndoable));
    EXPECT_TRUE(split->getInserted().empty());
    split->release();
    EXPECT_EQ(model.picture(), before);
    EXPECT_EQ(model.undoCount(), 0);
}

// A root whose track list holds tracks 1, 2 and a folder F with tracks 3 and 4.
class TrackModel {
public:
    TrackModel() : root(new MRoot), list(new MTrackList("Tracks")), folderList(new MTrackList("F"))
    {
        root->setNode(list);
        list->release();
        for (int i = 0; i < 5; ++i)
            tracks.push_back(makeTrack(i == 2 ? folderList : nullptr));
        folderList->release();
        for (int i : {0, 1, 2})
            list->insertEvent(tracks[size_t(i)]);
        for (int i : {3, 4})
            folderList->insertEvent(tracks[size_t(i)]);
        mRenumberTracks(root);
    }
    ~TrackModel()
    {
        root->release();
        FDependencies::flushDeferred();
    }
    static MTrackEvent* makeTrack(MDataNode* node = nullptr)
    {
        auto* content = node ? node : new MListNode("T");
        auto* track = new MTrack;
        auto* event = new MTrackEvent(content, track);
        track->release();
        if (!node)
            content->release();
        return event;
    }
    static int32_t number(MEvent* track) { return static_cast<MTrackEvent*>(track)->getTrack()->getNumber(); }
    std::vector<int32_t> order(MDataNode* node) const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < node->countEvents(); ++i)
            for (size_t t = 0; t < tracks.size(); ++t)
                if (node->getEventAt(i) == tracks[t])
                    out.push_back(int32_t(t));
        return out;
    }

    MRoot* root;
    MTrackList* list;
    MTrackList* folderList;
    std::vector<MTrackEvent*> tracks; // borrowed
};

TEST(TrackCommands, InsertAtAPositionOrAtTheEnd)
{
    TrackModel model;
    MTrackEvent* early = TrackModel::makeTrack();
    MTrackEvent* late = TrackModel::makeTrack();
    auto* first = new MInsertTrackCommand(early, model.list, 1);
    auto* second = new MInsertTrackCommand(late, model.list, 40);
    first->execute("Add Track", model.root);
    second->execute("Add Track", model.root);
    EXPECT_EQ(model.list->getEventAt(1), early);
    EXPECT_EQ(model.list->getEventAt(4), late);
    EXPECT_EQ(TrackModel::number(early), 2);
    EXPECT_EQ(TrackModel::number(model.tracks[3]), 5); // inside the folder, after it
    EXPECT_EQ(TrackModel::number(late), 7);
    model.root->getActionProcessor()->undo();
    EXPECT_EQ(model.list->countEvents(), 4);
    first->release();
    second->release(); // undone: releases the track
}

TEST(TrackCommands, RemoveAndMoveComeBackToTheirPlace)
{
    TrackModel model;
    auto* remove = new MRemoveTrackCommand(model.tracks[1], model.list);
    remove->execute("Remove Track", model.root);
    EXPECT_EQ(remove->getIndex(), 1);
    EXPECT_EQ(model.order(model.list), (std::vector<int32_t>{0, 2}));
    model.root->getActionProcessor()->undo();
    EXPECT_EQ(model.order(model.list), (std::vector<int32_t>{0, 1, 2}));
    remove->release();

    // Track 0 into the folder, between 3 and 4, and back.
    auto* move = new MMoveTrackCommand(model.tracks[0], model.folderList, 1);
    move->execute("Move Track", model.root);
    move->release();
    EXPECT_EQ(model.order(model.list), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(model.order(model.folderList), (std::vector<int32_t>{3, 0, 4}));
    EXPECT_EQ(model.tracks[0]->getParentNode(), model.folderList);
    EXPECT_EQ(TrackModel::number(model.tracks[0]), 4);
    model.root->getActionProcessor()->undo();
    EXPECT_EQ(model.order(model.list), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(model.order(model.folderList), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(TrackModel::number(model.tracks[0]), 1);
    EXPECT_EQ(TrackModel::number(model.tracks[4]), 5);
    model.root->getActionProcessor()->redo();
    EXPECT_EQ(model.order(model.folderList), (std::vector<int32_t>{3, 0, 4}));
}

} // namespace

namespace {

TEST(MInsertCommand, AskedOnceForAUniqueName)
{
    EditModel model;
    EditEvent* taken = model.make(9.0, 1.0, "first 05");
    model.laneA->insertEvent(taken);
    EditEvent* added = model.make(3.0, 1.0, "first");
    auto* insert = new MInsertCommand(added, model.laneA);
    insert->setFlags(MInsertCommand::kMakeUniqueName, true);
    insert->execute("Insert", model.root);
    EXPECT_STREQ(added->getName(), "first 06"); // five of its class: 06 is the first free number
    EXPECT_FALSE(insert->getFlags() & MInsertCommand::kMakeUniqueName);
    model.undo();
    model.redo();
    EXPECT_STREQ(added->getName(), "first 06");
    insert->release();
}

} // namespace
