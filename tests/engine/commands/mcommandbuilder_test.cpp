// The edit command builder: shuffle targets, the commands each edit gathers (with shuffle mode),
// and that a built edit is one undo step in the root's history that rolls back as a whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commandtestmodel.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/mcontext.h"
#include "engine/mgroupevent.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

// A sub-command whose do fails.
class FailingCommand : public MCommand {
    OX_CLASS(FailingCommand, MCommand)
public:
    FailingCommand() = default;
    FailingCommand(const FailingCommand& other) = default;
    void collectObjects(CmContainer*, CmContainer*) override {}
    void doIt() override { setFlags(kFailed, true); }
    void undo() override {}
};

} // namespace

OX_UNREGISTERED_CLASS(FailingCommand)

namespace {

int32_t undoDepth(MRoot* root) { return root->getActionProcessor()->getUndoStack().getCount(); }

TEST(CommandBuilder, SnapPositionFindsTheNearestEdge)
{
    struct Case {
        const char* name;
        double nodeStart, nodeEnd; // the event the search finds
        bool movedInNode;          // the moved event 0-2 stands in the node too
        bool keepLength;
        double time;
        double expected;
    };
    const Case cases[] = {
        {"inside, nearer the start", 4, 8, false, true, 5, 4},
        {"inside, nearer the end", 4, 8, false, true, 7, 8},
        {"inside, a tie goes to the start", 4, 8, false, true, 6, 4},
        {"behind the event", 4, 8, false, true, 9, 8},
        {"nearer the origin than the first event", 3, 5, false, true, 1, 0},
        {"before the first event", 3, 5, false, true, 2, 3},
        {"behind the moved events, whose room closes first", 4, 6, true, false, 5.5, 4},
        {"keeping the length", 4, 6, true, true, 5.5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SecondsTrack track;
        addEvent(track.node, c.nodeStart, c.nodeEnd - c.nodeStart);
        CmdEvent outside(100, 1);
        MEvent* moved = c.movedInNode ? addEvent(track.node, 0, 2) : &outside;
        CmLinkedList list;
        list.add(moved);
        MCommandBuilder builder(track.root, nullptr, true);
        EXPECT_EQ(builder.snapPosition(c.time, track.context, &list, c.keepLength, true), c.expected);
    }

    SecondsTrack track;
    addEvent(track.node, 4, 4);
    MCommandBuilder builder(track.root, nullptr, true);
    CmLinkedList list;
    EXPECT_EQ(builder.snapPosition(5, track.context, &list, true, true), 5); // nothing moved
    CmdEvent apart(0, 1);
    apart.setFlag(MEvent::kNoShuffle, true);
    list.add(&apart);
    EXPECT_EQ(builder.snapPosition(5, track.context, &list, true, true), 5);
}

// Each edit gathered in shuffle mode, committed, undone and redone as one step.
TEST(CommandBuilder, ShuffleEditsAreOneUndoStep)
{
    struct Case {
        const char* name;
        std::function<void(SecondsTrack&, MCommandBuilder&)> build;
        const char* expected;
    };
    const Case cases[] = {
        {"insert into the middle of an event: it snaps to its start and pushes it",
         [](SecondsTrack& t, MCommandBuilder& b) {
             addEvent(t.node, 0, 4);
             addEvent(t.node, 6, 2);
             b.insertEvent(new CmdEvent(7, 2), t.context, false);
         },
         "0-4 6-8 8-10"},
        {"move behind the next event: the gaps close and open",
         [](SecondsTrack& t, MCommandBuilder& b) {
             MEvent* first = addEvent(t.node, 0, 2);
             addEvent(t.node, 4, 2);
             b.moveEvent(first, t.context, 5.5, false, -1);
         },
         "2-4 4-6"},
        {"remove closes the gap",
         [](SecondsTrack& t, MCommandBuilder& b) {
             addEvent(t.node, 0, 2);
             MEvent* gone = addEvent(t.node, 2, 2);
             addEvent(t.node, 5, 1);
             EXPECT_TRUE(b.removeEvent(gone, t.context, false));
         },
         "0-2 3-4"},
        {"start resize keeps the start and pushes the rest",
         [](SecondsTrack& t, MCommandBuilder& b) {
             MEvent* sized = addEvent(t.node, 4, 2);
             addEvent(t.node, 8, 1);
             b.sizeStart(sized, t.context, 3);
         },
         "4-7~-1 9-10"},
        {"end resize pushes the rest",
         [](SecondsTrack& t, MCommandBuilder& b) {
             MEvent* sized = addEvent(t.node, 0, 2);
             addEvent(t.node, 4, 1);
             b.sizeEnd(sized, t.context, 3, nullptr);
         },
         "0-3 5-6"},
        {"a block lands packed at its new start",
         [](SecondsTrack& t, MCommandBuilder& b) {
             CmLinkedList block;
             block.add(addEvent(t.node, 0, 1));
             block.add(addEvent(t.node, 2, 1));
             addEvent(t.node, 6, 2);
             EXPECT_TRUE(b.moveEvents(&block, t.context, 7, false, 0));
         },
         "4-6 7-8 8-9"},
        {"post shifts alone are performed",
         [](SecondsTrack& t, MCommandBuilder& b) {
             addEvent(t.node, 0, 1);
             addEvent(t.node, 2, 1);
             b.addShuffleRange(t.node, 2, 1);
         },
         "0-1 3-4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SecondsTrack track;
        MCommandBuilder builder(track.root, nullptr, true);
        c.build(track, builder);
        const std::string before = track.times();
        EXPECT_TRUE(builder.commit("Edit"));
        EXPECT_EQ(track.times(), c.expected);
        ASSERT_EQ(undoDepth(track.root), 1);
        track.root->getActionProcessor()->undo();
        EXPECT_EQ(track.times(), before);
        track.root->getActionProcessor()->redo();
        EXPECT_EQ(track.times(), c.expected);
        EXPECT_TRUE(builder.isEmpty()); // the builder gave its macro away
    }
}

// One event and a block moved into another node: the source closes their room, the target opens
// it, and undo puts everything back.
TEST(CommandBuilder, MovesIntoAnotherNodeShuffleBoth)
{
    struct Case {
        const char* name;
        bool block;
        const char* expected;
    };
    const Case cases[] = {
        {"one event, snapped to the end of the event it is dropped on", false,
         "0-1 3-4 | :0-2-0/0/0 :2-2-0/0/0 :6-1-0/0/0 "},
        {"a block, packed at the start given, with new priorities", true, "1-3 | :0-2-0/0/0 :2-1-0/1/0 :3-1-0/2/0 :6-1-0/0/0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SecondsTrack source;
        auto* targetNode = new MListNode("Target");
        auto* target = new MContext(source.root, targetNode);
        MEvent* first = addEvent(source.node, 0, 1);
        MEvent* second = addEvent(source.node, 2, 2);
        MEvent* third = addEvent(source.node, 5, 1);
        addEvent(targetNode, 0, 2);
        addEvent(targetNode, 4, 1);
        auto state = [&] { return source.times() + " | " + snapshot(targetNode); };
        const std::string before = state();

        MCommandBuilder builder(source.root, nullptr, true);
        if (c.block) {
            CmLinkedList events;
            events.add(first);
            events.add(third);
            EXPECT_TRUE(builder.moveEventsToContext(&events, source.context, target, 2.0, false));
        } else {
            builder.moveEventToContext(second, source.context, target, 1.5, 0);
        }
        EXPECT_TRUE(builder.commit("Move"));
        EXPECT_EQ(state(), c.expected);
        source.root->getActionProcessor()->undo();
        EXPECT_EQ(state(), before);
        target->release();
        targetNode->release();
    }
}

TEST(CommandBuilder, TracksGoIntoTheRootsTrackList)
{
    auto* song = new MGroupEvent("Song");
    MCommandBuilder builder(song, nullptr, false);
    auto* track = new CmdEvent(0, 1, "Audio");
    builder.insertTrack(track, 5, true);
    ASSERT_EQ(builder.getMacro()->countCommands(), 1);
    MCommand* insert = builder.getMacro()->getCommandAt(0);
    EXPECT_TRUE(insert->getFlags() & MInsertTrackCommand::kMakeUniqueName);
    EXPECT_TRUE(insert->isKindOf("MInsertTrackCommand"));
    builder.performDirect();
    EXPECT_EQ(track->getParentNode(), song->getNode());
    builder.getMacro()->undoIfDone();
    EXPECT_EQ(song->getNode()->countEvents(), 0);
    song->release();
}

TEST(CommandBuilder, NothingIsGatheredForLockedOrUnmovedEvents)
{
    SecondsTrack track;
    addEvent(track.node, 0, 4);
    MEvent* event = addEvent(track.node, 4, 2);
    MCommandBuilder builder(track.root, nullptr, true);
    builder.moveEvent(event, track.context, 3.9, false, 5); // snaps back to its own start
    EXPECT_TRUE(builder.isEmpty());
    event->setFlag(MEvent::kPositionLocked, true);
    builder.moveEvent(event, track.context, 10, false, -1);
    CmLinkedList block;
    block.add(event);
    EXPECT_FALSE(builder.moveEvents(&block, track.context, 10, false, 0));
    EXPECT_TRUE(builder.isEmpty());
    EXPECT_FALSE(builder.commit("Nothing"));
    EXPECT_EQ(undoDepth(track.root), 0);

    struct Permission {
        uint16_t flags;
        bool force;
        bool allowed;
    };
    const Permission table[] = {
        {0, false, true},
        {MEvent::kOthersLocked, false, false},
        {MEvent::kOthersLocked, true, true},
        {MEvent::kPositionLocked, false, true},
        {MEvent::kPositionLocked, true, false},
    };
    for (const Permission& p : table) {
        CmdEvent candidate(0, 1);
        candidate.setFlag(p.flags, true);
        MCommandBuilder remover(track.root, nullptr, false);
        EXPECT_EQ(remover.removeEvent(&candidate, track.context, p.force), p.allowed) << p.flags << p.force;
        EXPECT_EQ(remover.isEmpty(), !p.allowed);
    }
}

TEST(CommandBuilder, AFailingCommandRollsTheWholeEditBack)
{
    SecondsTrack track;
    MEvent* event = addEvent(track.node, 0, 2);
    addEvent(track.node, 5, 1);
    const std::string before = track.times();
    MCommandBuilder builder(track.root, nullptr, false);
    builder.moveEvent(event, track.context, 8, false, -1);
    builder.insertEvent(new CmdEvent(3, 1), track.context, false);
    builder.addCommand(new FailingCommand);
    builder.commit("Edit");
    EXPECT_EQ(track.times(), before);
    EXPECT_EQ(undoDepth(track.root), 0);
}

TEST(CommandBuilder, RemovingAGroupedEventRemovesItsGroup)
{
    SecondsTrack track;
    auto* owner = new MGroupEvent("Song");
    MEvent* a = addEvent(track.node, 0, 1, "a");
    addEvent(track.node, 2, 1, "b");
    MEvent* c = addEvent(track.node, 4, 1, "c");
    auto* group = new CmdGroupEvent;
    group->getNode()->insertEvent(a);
    group->getNode()->insertEvent(c);
    owner->addVirtualGroup(group);

    MCommandBuilder builder(owner, nullptr, false);
    EXPECT_TRUE(builder.removeEvent(c, track.context, false));
    EXPECT_TRUE(builder.removeEvent(a, track.context, false)); // already going: nothing more
    EXPECT_EQ(builder.getMacro()->countCommands(), 3);
    builder.performDirect();
    EXPECT_EQ(track.times(), "2-3");
    EXPECT_EQ(owner->countVirtualGroups(), 0);
    builder.getMacro()->undoIfDone();
    EXPECT_EQ(snapshot(track.node), "a:0-1-0/0/0g b:2-1-0/0/0 c:4-1-0/0/0g ");
    EXPECT_EQ(owner->countVirtualGroups(), 1);
    owner->release();
}

TEST(CommandBuilder, SplitsAndSubActions)
{
    SecondsTrack track;
    MEvent* event = addEvent(track.node, 0, 6);
    MEvent* later = addEvent(track.node, 10, 1);
    MCommandBuilder builder(track.root, nullptr, false);
    MSplitCommand* split = builder.splitEvent(event, track.context, 4);
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(builder.addSplitPosition(split, 2));
    EXPECT_TRUE(builder.addSplitPosition(nullptr, 3));
    CmdEvent locked(0, 1);
    locked.setFlag(MEvent::kOthersLocked, true);
    EXPECT_EQ(builder.splitEvent(&locked, track.context, 0.5), nullptr);
    EXPECT_TRUE(builder.commit("Split"));
    EXPECT_EQ(track.times(), "0-2 10-11 2-4~2 4-6~4");

    // Post commands alone make no sub-action.
    GAction parent("Edit", "Parent");
    MCommandBuilder post(track.root, nullptr, false);
    post.addShuffleRange(track.node, 0, 1);
    EXPECT_FALSE(post.attachAsSubAction(&parent, "Shift"));
    EXPECT_EQ(parent.countSubActions(false), 0);
    post.moveEvent(later, track.context, 12, false, -1);
    EXPECT_TRUE(post.attachAsSubAction(&parent, "Shift"));
    EXPECT_EQ(parent.countSubActions(false), 1);

    // Collected objects.
    EXPECT_EQ(post.countCollected(), 0);
    EXPECT_EQ(post.getCollected(0), nullptr);
    post.addCollected(later);
    EXPECT_EQ(post.countCollected(), 1);
    EXPECT_EQ(post.getCollected(0), later);
}

} // namespace
